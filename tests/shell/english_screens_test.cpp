// The recorded sessions of tests/fixtures/sessions/ in English: the screens are the
// reviewed snapshot set of tests/fixtures/screens_en/, laid out on the same rows as the
// Italian ones, with no Italian word left. scripts/record_english_screens.sh records the
// set again after a change of the English texts.
#include <gtest/gtest.h>

#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include "tests/support/program_run.h"
#include "tests/support/italian_words.h"

namespace talpore::testing {
namespace {

namespace fs = std::filesystem;

const fs::path kSessions = fs::path(TALPORE_FIXTURES) / "sessions";

std::string KeysFor(const fs::path& session, const std::string& yes) {
  std::string keys;
  for (const std::string& line : SplitLines(ReadWhole(session))) {
    keys += (line == "@yes" ? yes : line) + "\n";
  }
  return keys;
}

// The run as the snapshot set writes it: each wait's rows under "## NNNN", charts as
// "## NNNN chart".
std::string AsSnapshot(const ProgramRun& run) {
  std::string out;
  std::size_t screen = 0, chart = 0;
  for (int number = 1; screen < run.screens.size() || chart < run.charts.size(); ++number) {
    char heading[32];
    const bool isChart = chart < run.chartIndices.size() && run.chartIndices[chart] == number;
    std::snprintf(heading, sizeof heading, "## %04d%s\n", number, isChart ? " chart" : "");
    out += heading;
    if (isChart) {
      ++chart;
      continue;
    }
    for (const std::string& row : run.screens[screen].rows) out += row + "\n";
    ++screen;
  }
  return out;
}

bool IsBlank(const std::string& row) { return row.find_first_not_of(' ') == std::string::npos; }

class EnglishScreens : public ::testing::TestWithParam<std::string> {};

TEST_P(EnglishScreens, MatchTheReviewedSetRowForRowWithTheItalianAndSayNothingInItalian) {
  const fs::path session = kSessions / (GetParam() + ".keys");
  const ProgramRun italian = RunProgram(KeysFor(session, "S"));
  const ProgramRun english = RunProgram(KeysFor(session, "Y"), "--lang en");
  ASSERT_EQ(italian.exitCode, 0) << italian.stdErr;
  ASSERT_EQ(english.exitCode, 0) << english.stdErr;

  const std::string expected =
      ReadWhole(fs::path(TALPORE_FIXTURES) / "screens_en" / (GetParam() + ".txt"));
  EXPECT_EQ(AsSnapshot(english), expected)
      << "the English screens differ from the reviewed set: run "
         "scripts/record_english_screens.sh and read the difference";

  // The same waits and charts, and each screen's text on the same rows: an English text
  // that wrapped, or one that went missing, would move or empty a row.
  ASSERT_EQ(english.screens.size(), italian.screens.size());
  EXPECT_EQ(english.chartIndices, italian.chartIndices);
  for (std::size_t i = 0; i < english.screens.size(); ++i) {
    for (int row = 1; row <= 25; ++row) {
      const std::string& en = english.screens[i].Row(row);
      EXPECT_EQ(IsBlank(en), IsBlank(italian.screens[i].Row(row)))
          << "screen " << i + 1 << " row " << row << ": \"" << en << "\"";
      EXPECT_TRUE(ItalianWordsIn(en).empty())
          << "screen " << i + 1 << " row " << row << " is Italian: " << en;
    }
  }
}

std::vector<std::string> Sessions() {
  std::vector<std::string> names;
  for (const auto& entry : fs::directory_iterator(kSessions)) {
    if (entry.path().extension() == ".keys") names.push_back(entry.path().stem().string());
  }
  std::sort(names.begin(), names.end());
  return names;
}

INSTANTIATE_TEST_SUITE_P(Sessions, EnglishScreens, ::testing::ValuesIn(Sessions()),
                         [](const auto& info) { return info.param; });

TEST(EnglishProgram, ItsCommandLineIsEnglishAndAnUnknownLanguageIsAUsageError) {
  struct Case {
    std::string args;
    int code;
    std::string says;
  };
  const Case cases[] = {
      {"--lang en --bogus", 2, "talpore: unknown option '--bogus'"},
      {"--lang xx", 2, "talpore: lingua sconosciuta 'xx' (disponibili: it, en)"},
      {"--lang", 2, "talpore: manca il valore dell'opzione '--lang'"},
  };
  for (const Case& c : cases) {
    const ProgramRun run = RunProgram("0\n", c.args);
    EXPECT_EQ(run.exitCode, c.code) << c.args;
    EXPECT_NE(run.stdErr.find(c.says), std::string::npos) << c.args << ": " << run.stdErr;
  }
}

}  // namespace
}  // namespace talpore::testing
