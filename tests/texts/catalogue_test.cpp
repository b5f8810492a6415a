// Every catalogue complete, every text within its field, the same values in every
// language.
#include "texts/catalogue.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "texts/text_layout.h"
#include "texts/texts.h"

namespace talpore {
namespace {

// A multiset ignores order but keeps repeats. "%2 then %1" therefore equals "%1 then %2", while a
// text using %1 twice differs from one using it once.
std::multiset<std::string> PlaceholdersOf(std::string_view text) {
  std::multiset<std::string> found;
  // Writing i + 1 < size() keeps text[i + 1] in range, and an empty text skips the loop. With
  // size() - 1 the unsigned length would wrap around at zero.
  for (std::size_t i = 0; i + 1 < text.size(); ++i) {
    // A percent sign with no digit 1 to 9 after it is plain text, so "100% %1" yields just "%1".
    if (text[i] == '%' && text[i + 1] >= '1' && text[i + 1] <= '9')
      found.insert(std::string(text.substr(i, 2)));
  }
  return found;
}

TEST(TextCatalogues, TheDefaultIsItalianAndEnglishIsThere) {
  // ASSERT rather than EXPECT, because front() on an empty list would be undefined.
  ASSERT_GE(CompiledCatalogues().size(), 2u);
  EXPECT_EQ(CompiledCatalogues().front()->language, "it");
  EXPECT_EQ(DefaultTexts().Language(), "it");
  ASSERT_NE(TextsFor("en"), nullptr);
  EXPECT_EQ(TextsFor("en")->Language(), "en");
  EXPECT_EQ(TextsFor("xx"), nullptr);
  EXPECT_EQ(TextsFor(""), nullptr);
}

TEST(TextCatalogues, EveryIdIsInEveryCatalogueOnce) {
  for (const Catalogue* catalogue : CompiledCatalogues()) {
    SCOPED_TRACE(std::string(catalogue->language));
    // A presence flag alone cannot tell an id given twice from one given once, so repeats have
    // their own count.
    EXPECT_EQ(catalogue->repeatedIds, 0);
    for (std::size_t id = 0; id < kTextCount; ++id) {
      EXPECT_TRUE(catalogue->present[id]) << "missing " << kTextNames[id];
    }
  }
}

// Each line of a text, its values left out, within the columns its field has.
TEST(TextCatalogues, EveryTextFitsItsField) {
  for (const Catalogue* catalogue : CompiledCatalogues()) {
    for (std::size_t id = 0; id < kTextCount; ++id) {
      // With an empty value list the placeholders vanish, so the width measured is that of the
      // fixed words alone.
      const std::string text = FillPlaceholders(catalogue->texts[id], {});
      for (std::string_view line : SplitLines(text)) {
        EXPECT_LE(DisplayWidth(line), kTextWidths[id])
            << catalogue->language << " " << kTextNames[id] << ": \"" << line << "\"";
      }
    }
  }
}

// A translation that drops or adds a value would show a wrong or missing number.
TEST(TextCatalogues, EveryLanguageTakesTheSameValues) {
  // The first catalogue is the reference for the others; it is also compared with itself, which
  // cannot fail.
  const Catalogue& italian = *CompiledCatalogues().front();
  for (const Catalogue* catalogue : CompiledCatalogues()) {
    for (std::size_t id = 0; id < kTextCount; ++id) {
      EXPECT_EQ(PlaceholdersOf(catalogue->texts[id]), PlaceholdersOf(italian.texts[id]))
          << catalogue->language << " " << kTextNames[id];
    }
  }
}

// The answers of the yes/no questions are single letters, told apart.
TEST(TextCatalogues, YesAndNoAreTwoDifferentCapitalLetters) {
  for (std::string_view code : Languages()) {
    const Texts& t = *TextsFor(code);
    const std::string_view yes = t(TextId::YesKey), no = t(TextId::NoKey);
    // The size is asserted before yes[0] and no[0] are read. It counts bytes, so an accented
    // letter in UTF-8 fails here.
    ASSERT_EQ(yes.size(), 1u) << code;
    ASSERT_EQ(no.size(), 1u) << code;
    EXPECT_TRUE(yes[0] >= 'A' && yes[0] <= 'Z') << code;
    EXPECT_TRUE(no[0] >= 'A' && no[0] <= 'Z') << code;
    EXPECT_NE(yes, no) << code;
  }
}

TEST(TextCatalogues, PlaceholdersAreReplacedInAnyOrder) {
  struct Case {
    std::string_view pattern;
    std::initializer_list<std::string_view> values;
    std::string_view expected;
  };
  // Values go in verbatim: " 3.0E+01" keeps its leading space, giving two spaces after the "a".
  // The initializer_list members refer to arrays that live as long as cases, so a Case copied out
  // of this scope would dangle.
  const Case cases[] = {
      {"da 0 a %1", {" 3.0E+01"}, "da 0 a  3.0E+01"},
      {"%2 then %1", {"a", "b"}, "b then a"},
      {"100% %1", {"x"}, "100% x"},
      {"left out: %1.", {}, "left out: ."},
      {"trailing %", {"x"}, "trailing %"},
  };
  for (const Case& c : cases) EXPECT_EQ(FillPlaceholders(c.pattern, c.values), c.expected);
}

TEST(TextCatalogues, TheLanguageAskedIsFoundBeforeParsing) {
  struct Case {
    std::vector<std::string> words;
    std::string_view language;
  };
  // Both spellings count, "--lang en" and "--lang=en", wherever they stand among the other words.
  // A "--lang" with nothing after it gives the default.
  const Case cases[] = {
      {{}, "it"},
      {{"--lang", "en"}, "en"},
      {{"--num", "1", "--lang=en"}, "en"},
      {{"--lang", "xx"}, "it"},  // unknown: the default, which then says so
      {{"--lang"}, "it"},
      {{"--keys", "--lang", "en"}, "en"},
  };
  for (const Case& c : cases) EXPECT_EQ(LanguageAsked(c.words).Language(), c.language);
  EXPECT_EQ(LanguageList("|"), "it|en");
}

TEST(TextCatalogues, WidthCountsCharactersNotBytes) {
  // Four symbols and three spaces make 7 columns, though in UTF-8 they take 13 bytes.
  EXPECT_EQ(DisplayWidth("è ≤ ° ∙"), 7);
  // The newline at the end opens a last, empty line: "a", "bc" and "".
  EXPECT_EQ(SplitLines("a\nbc\n").size(), 3u);
}

}  // namespace
}  // namespace talpore
