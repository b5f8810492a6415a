// talpore analyze --lang en: help, bad arguments and refusals in English; the output's
// field names and numbers the same in both languages.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/batch/batch_run.h"
#include "tests/support/italian_words.h"

namespace talpore::testing {
namespace {

// Puts the language option in front of the case's own arguments.
std::vector<std::string> English(std::vector<std::string> args) {
  args.insert(args.begin(), {"--lang", "en"});
  return args;
}

// Each row runs the command once and checks its exit code and a fragment of its message.
TEST(AnalyzeLanguage, HelpBadArgumentsAndRefusalsAreEnglish) {
  struct Case {
    std::vector<std::string> args;
    int code;
    std::string says;  // on standard output for --help, else on standard error
  };
  // Exit code 2 marks a command line that is wrong in itself, 4 a well-formed request that is
  // refused. In the --bode row, s² + 1 has its poles at ±j, and pulsation 1 lies inside 0.1 to 2.
  // In the last row, -s over s + 1 closes to a denominator whose s terms cancel when the feedback
  // gain is 1.
  const Case cases[] = {
      {{"--help"}, 0, "  --lang it|en          language of the messages and captions (it)"},
      {{"--num", "1"}, 2, "--den: required option"},
      {{"--num", "1", "--den", "0 1"}, 2, "--den: expected 2 to 8 numeric coefficients"},
      {{"--num", "1", "--den", "1 1", "--gain", ""}, 2, "--gain: empty value"},
      {{"--num", "1", "--den", "1 1", "--locus", "sideways:3"}, 2, "--locus: expected direct:KMAX"},
      {{"--num", "1", "--den", "1 0 1", "--bode", "0.1:2"}, 4,
       "--bode: angular frequency range refused: a pole on the imaginary axis"},
      {{"--num", "1", "--den", "1 1", "--duration", "3"}, 4, "--duration: no input signal given"},
      {{"--num", "-1 0", "--den", "1 1", "--loop", "closed"}, 4, "--loop: improper closed loop"},
  };
  TempFolder folder("analyze-lang");
  for (const Case& c : cases) {
    const BatchRun run = RunAnalyze(folder, English(c.args));
    EXPECT_EQ(run.exitCode, c.code) << c.says;
    const std::string& text = c.code == 0 ? run.out : run.err;
    EXPECT_NE(text.find(c.says), std::string::npos) << text;
    // Finding the English phrase is not enough: this catches a message translated only in part.
    EXPECT_TRUE(ItalianWordsIn(text).empty()) << text;
  }
}

TEST(AnalyzeLanguage, AnUnknownLanguageIsABadArgumentToldInTheDefaultOne) {
  TempFolder folder("analyze-lang");
  const BatchRun run = RunAnalyze(folder, {"--lang", "xx", "--num", "1", "--den", "1 1"});
  EXPECT_EQ(run.exitCode, 2);
  // With no known language named, the message comes in Italian, the default, and lists the codes
  // that exist.
  EXPECT_NE(run.err.find("--lang: lingua sconosciuta 'xx' (disponibili: it, en)"),
            std::string::npos)
      << run.err;
}

// Only the captions change: every key, and every number, stays what it is in Italian.
TEST(AnalyzeLanguage, TheJsonDiffersOnlyInTheLocusCaption) {
  TempFolder folder("analyze-lang");
  const std::vector<std::string> args = {"--num", "1 2", "--den", "1 3 2", "--report",
                                         "--bode", "0.1:2", "--step", "3", "--locus",
                                         "direct:30"};
  const BatchRun italian = RunAnalyze(folder, args);
  const BatchRun english = RunAnalyze(folder, English(args));
  // Both runs must succeed before their output is parsed as JSON.
  ASSERT_EQ(italian.exitCode, 0) << italian.err;
  ASSERT_EQ(english.exitCode, 0) << english.err;
  nlohmann::json it = italian.Json(), en = english.Json();
  EXPECT_EQ(it["locus"]["caption"], "Luogo diretto delle radici, guad. retr. da 0 a  3.0E+01");
  EXPECT_EQ(en["locus"]["caption"], "Direct root locus, feedback gain from 0 to  3.0E+01");
  // The captions were compared above and go now, so that the equality below covers every remaining
  // key and value exactly.
  it["locus"].erase("caption");
  en["locus"].erase("caption");
  EXPECT_EQ(it, en);
}

}  // namespace
}  // namespace talpore::testing
