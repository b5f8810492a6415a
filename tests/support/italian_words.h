#pragma once
// The words of the Italian catalogue that the English one does not use as well, to find
// Italian left in English output.
#include <cctype>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "texts/catalogue.h"

namespace talpore::testing {

// Lower-case words of letters (the bytes of non-ASCII letters included).
inline std::vector<std::string> WordsOf(std::string_view text) {
  std::vector<std::string> words;
  std::string word;
  for (const char c : std::string(text) + " ") {
    const auto byte = static_cast<unsigned char>(c);
    if (std::isalpha(byte) || byte > 127) {
      word += static_cast<char>(std::tolower(byte));
    } else {
      if (!word.empty()) words.push_back(word);
      word.clear();
    }
  }
  return words;
}

// Names such as Bode or Nyquist, and the school's Bologna, are in both and so left out.
inline std::set<std::string> ItalianOnlyWords() {
  std::set<std::string> italian, english;
  for (const Catalogue* catalogue : CompiledCatalogues()) {
    if (catalogue->language != "it" && catalogue->language != "en") continue;
    std::set<std::string>& into = catalogue->language == "it" ? italian : english;
    for (std::string_view text : catalogue->texts) {
      for (const std::string& word : WordsOf(text)) into.insert(word);
    }
  }
  std::set<std::string> only;
  for (const std::string& word : italian) {
    if (word.size() >= 3 && !english.contains(word)) only.insert(word);
  }
  return only;
}

// The Italian words of text, in order.
inline std::vector<std::string> ItalianWordsIn(std::string_view text) {
  static const std::set<std::string> italian = ItalianOnlyWords();
  std::vector<std::string> found;
  for (const std::string& word : WordsOf(text)) {
    if (italian.contains(word)) found.push_back(word);
  }
  return found;
}

}  // namespace talpore::testing
