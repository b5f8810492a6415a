#pragma once
// The texts of one language, chosen at start and passed down to every screen.
#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

#include "texts/catalogue.h"
#include "texts/text_id.h"

namespace talpore {

inline constexpr std::string_view kDefaultLanguage = "it";

class Texts {
 public:
  // A text missing from the catalogue is taken from the default language's.
  Texts(const Catalogue& catalogue, const Catalogue& fallback)
      : catalogue_(&catalogue), fallback_(&fallback) {}

  std::string_view operator()(TextId id) const;
  // The text with %1..%9 replaced by the given values.
  std::string operator()(TextId id, std::initializer_list<std::string_view> values) const;
  std::string_view Language() const { return catalogue_->language; }

 private:
  const Catalogue* catalogue_;
  const Catalogue* fallback_;
};

// The default language's texts: what the program shows when no language is asked for.
const Texts& DefaultTexts();
// The texts of a compiled-in language ("it", "en", ...), or nullptr.
const Texts* TextsFor(std::string_view language);
// The codes of the compiled-in languages, the default first.
std::vector<std::string_view> Languages();
// Those codes joined by separator: "it, en", "it|en".
std::string LanguageList(std::string_view separator);
// The language a command line asks for with "--lang CODE" or "--lang=CODE", looked for
// before parsing so that every message of the parse is in it; the default when the option
// is missing or names no compiled-in language.
const Texts& LanguageAsked(const std::vector<std::string>& words);

// %1..%9 in pattern replaced by values (a missing value leaves the placeholder out).
std::string FillPlaceholders(std::string_view pattern,
                             std::initializer_list<std::string_view> values);
// The lines of a text of several lines, without their line ends.
std::vector<std::string_view> SplitLines(std::string_view text);
// The columns a text takes on the console: one per code point.
int DisplayWidth(std::string_view text);

}  // namespace talpore
