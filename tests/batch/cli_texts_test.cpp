// `talpore analyze` speaks Italian only: its help and the parser's own error messages
// carry none of the library's English texts.
#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "tests/batch/batch_run.h"

namespace talpore {
namespace {

using testing::RunAnalyze;
using testing::TempFolder;

// The parser library's own words, from its help layout and its error messages.
const std::vector<std::string> kEnglish = {
    "Usage",     "Options",   "OPTIONS",     "Print this", "help message", "REQUIRED",
    "Excludes",  "Needs",     "TEXT",        "required",   " excludes ",   " not in ",
    "expected",  "Expected",  "argument",    "missing",    "allowed",      "Could not",
    "convert",   "was given", "At least",    "At Most",    "Should be",    "too many",
    "Exactly",   "following", "Positionals", "[Option"};

// The match is by substring and case-sensitive, which is why some words are listed in two
// spellings and others with spaces around them. EXPECT lets the loop go on and report every word
// found, not just the first.
void ExpectNoEnglish(const std::string& text) {
  for (const std::string& word : kEnglish)
    EXPECT_EQ(text.find(word), std::string::npos) << "'" << word << "' in:\n" << text;
}

TEST(CommandLineTexts, HelpReadsLikeTheProgramsOwnAndMarksOptionalValues) {
  TempFolder folder;
  const auto run = RunAnalyze(folder, {"--help"});
  ASSERT_EQ(run.exitCode, 0);
  ExpectNoEnglish(run.out);
  // rfind with position 0 can match at the very start only, so a result of 0 means "begins with
  // this text".
  EXPECT_EQ(run.out.rfind("Uso: talpore analyze --num \"C…\" --den \"C…\" [opzioni]\n"
                          "     talpore analyze --systems FILE",
                          0),
            0u)
      << run.out;
  // The two spaces after each label belong to the check: they show that the label ends there, so a
  // longer one doesn't pass for it.
  for (const char* line : {"  --step [DURATA]  ", "  --impulse [DURATA]  ", "  --sine A:W[:DURATA]  ",
                           "  --loop open|closed  ", "  --help  ",
                           "(non insieme a --impulse, --sine)"})
    EXPECT_NE(run.out.find(line), std::string::npos) << line << " in:\n" << run.out;
  // Like `talpore --help`: no line wider than the 80 columns of a terminal.
  std::istringstream lines(run.out);
  for (std::string line; std::getline(lines, line);) {
    std::size_t columns = 0;
    // Counts the bytes that don't continue a UTF-8 sequence (10xxxxxx), one column for each code
    // point: "…" has three bytes and counts once.
    for (unsigned char c : line) columns += (c & 0xC0) != 0x80;
    EXPECT_LE(columns, 80u) << line;
  }
}

TEST(CommandLineTexts, TheParsersErrorsAreItalianAndNameTheOption) {
  struct Case {
    std::vector<std::string> args;
    std::string message;
  };
  // A complete, valid system, so that the option added to it is the only fault in the run.
  const std::vector<std::string> plant = {"--num", "1", "--den", "1 1"};
  auto with = [&](std::vector<std::string> more) {
    // The plant goes in front, which leaves the tested option at the end: {"--gain"} becomes --num
    // 1 --den "1 1" --gain, with no value after it.
    more.insert(more.begin(), plant.begin(), plant.end());
    return more;
  };
  // Each message is a fragment to be found anywhere in the error text. The first case does without
  // the plant because --num itself lacks its value.
  const std::vector<Case> cases = {
      {{"--num"}, "--num: "},
      {with({"--loop", "xx"}), "--loop: 'xx' non è tra open, closed"},
      {with({"--format", "yaml"}), "--format: 'yaml' non è tra json, csv"},
      {with({"--step", "1", "--sine", "1:1"}), " non vanno insieme"},
      {with({"--impulse", "--step"}), " non vanno insieme"},
      {with({"--shout"}), "argomento inatteso: --shout"},
      {with({"--report=forse"}), "--report: "},
      {with({"--gain"}), "--gain: "},
  };
  for (const Case& c : cases) {
    std::ostringstream name;
    for (const auto& a : c.args) name << a << ' ';
    SCOPED_TRACE(name.str());
    TempFolder folder;
    const auto run = RunAnalyze(folder, c.args);
    // A refused command line exits with 2, leaves standard output empty and puts everything on
    // standard error.
    EXPECT_EQ(run.exitCode, 2);
    EXPECT_TRUE(run.out.empty());
    EXPECT_EQ(run.err.rfind("talpore analyze: ", 0), 0u) << run.err;
    EXPECT_NE(run.err.find(c.message), std::string::npos) << run.err;
    EXPECT_NE(run.err.find("talpore analyze --help elenca le opzioni.\n"), std::string::npos);
    ExpectNoEnglish(run.err);
  }
}

}  // namespace
}  // namespace talpore
