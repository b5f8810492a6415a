/*
 * Finds the user's texts by language and id, and prepares them for the screen by filling
 * placeholders, splitting lines and counting columns. The Texts objects are built together on
 * first use, one per compiled catalogue, each pointing at its own catalogue and at the default
 * language's. Later searches by language code go through that same list, so the pointers and
 * references handed out stay valid while the program runs.
 */
#include "texts/texts.h"

#include <memory>

namespace talpore {
namespace {

const Catalogue& FindCatalogue(std::string_view language) {
  for (const Catalogue* catalogue : CompiledCatalogues()) {
    if (catalogue->language == language) return *catalogue;
  }
  // An unknown code gets the first catalogue, so the compiled list must hold at least one.
  return *CompiledCatalogues().front();
}

// One Texts per compiled catalogue, made once: they only point at constant tables.
const std::vector<Texts>& AllTexts() {
  static const std::vector<Texts> all = [] {
    std::vector<Texts> made;
    const Catalogue& fallback = FindCatalogue(kDefaultLanguage);
    for (const Catalogue* catalogue : CompiledCatalogues()) made.emplace_back(*catalogue, fallback);
    return made;
  }();
  return all;
}

}  // namespace

std::string_view Texts::operator()(TextId id) const {
  const auto at = static_cast<std::size_t>(id);
  return catalogue_->present[at] ? catalogue_->texts[at] : fallback_->texts[at];
}

std::string Texts::operator()(TextId id, std::initializer_list<std::string_view> values) const {
  return FillPlaceholders((*this)(id), values);
}

// Relies on a compiled catalogue whose code equals kDefaultLanguage, as TextsFor returns nullptr
// for a code it does not find.
const Texts& DefaultTexts() { return *TextsFor(kDefaultLanguage); }

const Texts* TextsFor(std::string_view language) {
  for (const Texts& texts : AllTexts()) {
    if (texts.Language() == language) return &texts;
  }
  return nullptr;
}

std::vector<std::string_view> Languages() {
  std::vector<std::string_view> codes;
  for (const Texts& texts : AllTexts()) codes.push_back(texts.Language());
  return codes;
}

std::string LanguageList(std::string_view separator) {
  std::string list;
  for (std::string_view code : Languages()) {
    if (!list.empty()) list += separator;
    list += code;
  }
  return list;
}

const Texts& LanguageAsked(const std::vector<std::string>& words) {
  for (std::size_t i = 0; i < words.size(); ++i) {
    const std::string& word = words[i];
    const std::string code = word.rfind("--lang=", 0) == 0              ? word.substr(7)
                             : word == "--lang" && i + 1 < words.size() ? words[i + 1]
                                                                        : std::string();
    // An unknown code does not end the search: "--lang=xx --lang=en" gives "en" if only that one
    // is compiled in.
    if (const Texts* texts = TextsFor(code)) return *texts;
  }
  return DefaultTexts();
}

std::string FillPlaceholders(std::string_view pattern,
                             std::initializer_list<std::string_view> values) {
  std::string out;
  out.reserve(pattern.size());
  for (std::size_t i = 0; i < pattern.size(); ++i) {
    const char next = i + 1 < pattern.size() ? pattern[i + 1] : '\0';
    if (pattern[i] == '%' && next >= '1' && next <= '9') {
      // "%1" takes index 0; with two values "%3" disappears, while "%0" and a final "%" are copied
      // as they stand.
      const auto index = static_cast<std::size_t>(next - '1');
      if (index < values.size()) out += values.begin()[index];
      ++i;
    } else {
      out += pattern[i];
    }
  }
  return out;
}

std::vector<std::string_view> SplitLines(std::string_view text) {
  std::vector<std::string_view> lines;
  for (;;) {
    const std::size_t end = text.find('\n');
    // Without a further line end the rest is taken, so "a\n" gives "a" and an empty line.
    lines.push_back(text.substr(0, end));
    if (end == std::string_view::npos) return lines;
    text.remove_prefix(end + 1);
  }
}

int DisplayWidth(std::string_view text) {
  int width = 0;
  for (const char c : text) {
    // UTF-8 continuation bytes (10xxxxxx) are not counted: "è", bytes C3 A8, adds 1.
    if ((static_cast<unsigned char>(c) & 0xC0) != 0x80) ++width;
  }
  return width;
}

}  // namespace talpore
