// What `talpore analyze` writes: charts equal to the interactive program's recordings,
// CSV tables, the same bytes in every run, and the table of errors with nothing left
// behind.
#include <gtest/gtest.h>

#include <filesystem>
#include <sstream>

#include "tests/batch/batch_run.h"
#include "tests/platform/graphics_test_support.h"
#include "tests/support/program_run.h"

namespace talpore {
namespace {

namespace fs = std::filesystem;
using testing::RunAnalyze;
using testing::TempFolder;

std::string Lines(const std::vector<std::string>& lines) {
  std::string keys;
  for (const std::string& line : lines) keys += line + "\n";
  return keys;
}

struct ChartCase {
  std::string name;
  std::string keys;  // the same request typed at the interactive program
  std::vector<std::string> args;
};

TEST(AnalyzeOutput, ChartsEqualTheInteractiveProgramsRecordedCharts) {
  const std::vector<ChartCase> cases = {
      {"closed loop of (s+2)/(s^2+3s+2)",
       Lines({"1", "1", "1",    "2", "2",  "1", "3", "2", "1", "S",  // G(s) and H
              "3", "1", "0.01", "4", "",   "0",                      // closed-loop charts
              "5", "1", "2",    "3", "10", "",  "N", "0",            // closed-loop step, 10 s
              "6", "1", "30",   "",  "0",  "0"}),                    // direct locus to 30
       {"--num", "1 2", "--den", "1 3 2", "--gain", "1", "--loop", "closed", "--bode", "0.01:4",
        "--step", "10", "--locus", "direct:30"}},
      {"1/(s^3+2s^2+3s+4), sine and inverse locus",
       Lines({"1", "0", "1",   "3", "1", "2", "3",  "4", "1", "S",  //
              "2", "1", "0.1", "2", "",  "0",                       // open-loop charts
              "4", "1", "3",   "2", "3", "3", "20", "",  "0",       // 2 sin 3t, 20 s
              "6", "2", "50",  "",  "0", "0"}),                     // inverse locus to -50
       {"--num", "1", "--den", "1 2 3 4", "--bode", "0.1:2", "--sine", "2:3:20", "--locus",
        "inverse:50"}},
  };
  for (const ChartCase& c : cases) {
    SCOPED_TRACE(c.name);
    const testing::ProgramRun interactive = testing::RunProgram(c.keys);
    TempFolder recorded;  // takes the interactive run's folder away at the end
    fs::rename(interactive.directory, recorded.path() / "run");
    ASSERT_EQ(interactive.exitCode, 0) << interactive.stdErr;
    ASSERT_EQ(interactive.charts.size(), 3u);

    TempFolder folder;
    std::vector<std::string> args = c.args;
    args.insert(args.end(), {"--charts", folder / "charts"});
    const auto run = RunAnalyze(folder, args);
    ASSERT_EQ(run.exitCode, 0) << run.err;
    const char* names[] = {"frequency", "time", "locus"};
    for (int i = 0; i < 3; ++i) {
      SCOPED_TRACE(names[i]);
      const fs::path recordedPng =
          recorded.path() / "run" /
          fs::path(interactive.charts[i]).lexically_relative(interactive.directory);
      const auto want = testing::ReadPng(recordedPng.string());
      const auto got = testing::ReadPng(folder / ("charts/" + std::string(names[i]) + ".png"));
      ASSERT_TRUE(want && got);
      EXPECT_EQ(got->width, 640);
      EXPECT_EQ(got->height, 480);
      EXPECT_TRUE(got->rgb == want->rgb);
    }
    EXPECT_EQ(run.Json()["charts"]["locus"], (folder / "charts/locus.png").string());
  }
}

struct ErrorCase {
  std::vector<std::string> args;
  int exitCode;
  std::string message;  // part of what stderr says
};

TEST(AnalyzeOutput, BadArgumentsAndRefusedRequestsLeaveNoFile) {
  const std::vector<std::string> plant = {"--num", "1", "--den", "1 1"};
  auto with = [&](std::vector<std::string> more) {
    std::vector<std::string> args = plant;
    args.insert(args.end(), more.begin(), more.end());
    return args;
  };
  const std::vector<ErrorCase> cases = {
      {{"--den", "1 1"}, 2, "--num"},
      {{"--num", "1"}, 2, "--den"},
      {{"--num", "1 x", "--den", "1 1"}, 2, "--num: "},
      {{"--num", "0 1", "--den", "1 1"}, 2, "--num: "},
      {{"--num", "1 2 3 4 5 6 7 8 9", "--den", "1 2 3 4 5 6 7 8"}, 2, "--num: "},
      {{"--num", "1", "--den", "5"}, 2, "--den: "},
      {{"--num", "1 2 3", "--den", "1 1"}, 2, "--den: "},
      {{"--num", "1", "--den", "1 nan"}, 2, "--den: "},
      {with({"--gain", "0"}), 2, "--gain: "},
      {with({"--gain", "-1"}), 2, "--gain: "},
      {with({"--gain", "1e999"}), 2, "--gain: "},
      {with({"--gain", "1e31"}), 2, "--gain: "},  // the entry screens' domain, 1E-30..1E+30
      {{"--num", "1e-31", "--den", "1 1"}, 2, "--num: "},
      {with({"--step", "2e30"}), 2, "--step: attesa una durata in secondi tra 1E-30 e 1E+30"},
      {with({"--loop", "sideways"}), 2, "--loop"},
      {with({"--bode", "0:2"}), 2, "--bode: "},
      {with({"--bode", "1:7"}), 2, "--bode: "},
      {with({"--bode", "1:2.5"}), 2, "--bode: "},
      {with({"--bode", "1"}), 2, "--bode: "},
      {with({"--step", "0"}), 2, "--step: "},
      {with({"--impulse", "-1"}), 2, "--impulse: "},
      {with({"--sine", "1"}), 2, "--sine: "},
      {with({"--sine", "0:1"}), 2, "--sine: "},
      {with({"--sine", "1:2:0"}), 2, "--sine: "},
      {with({"--duration", "x", "--step"}), 2, "--duration: "},
      {with({"--step", "5", "--duration", "3"}), 2, "--duration: "},
      {with({"--sine", "1:2:5", "--duration", "3"}), 2, "--duration: "},
      {with({"--step", "1", "--impulse", "1"}), 2, "--impulse"},
      {with({"--locus", "direct:0"}), 2, "--locus: "},
      {with({"--locus", "direct:1000.001"}), 2, "--locus: "},
      {with({"--locus", "around:3"}), 2, "--locus: "},
      {with({"--format", "xml"}), 2, "--format"},
      {with({"--shout"}), 2, "--shout"},
      {with({"--step", "--settling-band", "0"}), 2, "--settling-band: "},
      {with({"--step", "--settling-band", "100"}), 2, "--settling-band: "},
      {with({"--step", "--rise-limits", "90:10"}), 2, "--rise-limits: "},
      {with({"--step", "--rise-limits", "10"}), 2, "--rise-limits: "},
      {with({"--step", "--rise-limits", "0:90"}), 2, "--rise-limits: "},
      // An empty value is a mistake, not the option left out.
      {with({"--gain", ""}), 2, "--gain: valore vuoto"},
      {with({"--gain="}), 2, "--gain: valore vuoto"},
      {with({"--step", ""}), 2, "--step: valore vuoto"},
      {with({"--sine", ""}), 2, "--sine: valore vuoto"},
      {with({"--bode", ""}), 2, "--bode: valore vuoto"},
      {with({"--loop", ""}), 2, "--loop: valore vuoto"},
      {{"--num", "", "--den", "1 1"}, 2, "--num: valore vuoto"},
      {{"--num", "1,,2", "--den", "1 1 1"}, 2, "--num: "},
      {{"--num", "1", "--den", "1 2,"}, 2, "--den: "},
      // Refused: a pole on the jw axis inside the range, a range too wide for degree 7,
      // an improper closed loop, a duration without an input.
      {{"--num", "1", "--den", "1 0 1", "--bode", "0.1:2"}, 4, "--bode: gamma di pulsazioni"},
      {{"--num", "1", "--den", "1 1 1 1 1 1 1 1", "--bode", "1:3"}, 4, "--bode: gamma"},
      // N(s) = s^2 + 1 vanishes at the grid's first point w = 1.
      {{"--num", "1 0 1", "--den", "1 1 1", "--bode", "1:1"}, 4, "--bode: gamma"},
      {{"--num", "-1 0", "--den", "1 1", "--loop", "closed"}, 4, "--loop: anello chiuso improprio"},
      {with({"--duration", "5"}), 4, "--duration: manca la funzione di ingresso"},
  };
  for (const ErrorCase& c : cases) {
    std::ostringstream name;
    for (const auto& a : c.args) name << a << ' ';
    SCOPED_TRACE(name.str());
    TempFolder folder;
    std::vector<std::string> args = c.args;
    args.insert(args.end(), {"--report", "--out", folder / "out", "--charts", folder / "charts"});
    const auto run = RunAnalyze(folder, args);
    EXPECT_EQ(run.exitCode, c.exitCode);
    EXPECT_NE(run.err.find(c.message), std::string::npos) << run.err;
    EXPECT_TRUE(run.out.empty());
    EXPECT_TRUE(fs::is_empty(folder.path())) << "something was written";
  }

  // A folder that cannot be made names its option; nothing is written.
  TempFolder folder;
  std::ofstream(folder / "file") << "x";
  const auto run = RunAnalyze(folder, with({"--out", folder / "file/out"}));
  EXPECT_EQ(run.exitCode, 2);
  EXPECT_NE(run.err.find("--out"), std::string::npos) << run.err;
  EXPECT_EQ(std::distance(fs::directory_iterator(folder.path()), fs::directory_iterator()), 1);
}

// A write that fails part-way, at the last file or at a rename, leaves no file of the run:
// no JSON naming charts that are not there, no temporary file.
TEST(AnalyzeOutput, AWriteFailurePartWayLeavesNoFileOfTheRun) {
  struct Case {
    const char* name;
    std::string shell;   // run first by the shell
    bool chartNameTaken;  // frequency.png is a folder, so the chart cannot be renamed over it
  } cases[] = {
      // Each chart fits in 40 blocks of 512 bytes, the JSON does not: the disk fills last.
      {"file size limit", "trap '' XFSZ; ulimit -f 40", false},
      {"chart name taken", "", true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TempFolder folder;
    fs::create_directories(folder / "charts");
    if (c.chartNameTaken) fs::create_directories(folder / "charts/frequency.png");
    const auto run = RunAnalyze(folder,
                                {"--num", "1 2", "--den", "1 3 2", "--bode", "0.01:4", "--step",
                                 "10", "--locus", "direct:30", "--out", folder / "out",
                                 "--charts", folder / "charts"},
                                c.shell);
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_NE(run.err.find("impossibile scrivere il file"), std::string::npos) << run.err;
    EXPECT_TRUE(fs::is_empty(folder / "out"));
    const auto left = std::distance(fs::directory_iterator(folder / "charts"), {});
    EXPECT_EQ(left, c.chartNameTaken ? 1 : 0);
  }
}

std::vector<std::vector<std::string>> ReadCsv(const std::string& text) {
  std::vector<std::vector<std::string>> rows;
  std::istringstream in(text);
  std::string line;
  while (std::getline(in, line)) {
    std::vector<std::string> fields;
    std::string field;
    bool quoted = false;
    for (std::size_t i = 0; i < line.size(); ++i) {
      const char ch = line[i];
      if (ch == '"') {
        if (quoted && i + 1 < line.size() && line[i + 1] == '"') {
          field += '"';
          ++i;
        } else {
          quoted = !quoted;
        }
      } else if (ch == ',' && !quoted) {
        fields.push_back(field);
        field.clear();
      } else {
        field += ch;
      }
    }
    fields.push_back(field);
    rows.push_back(fields);
  }
  return rows;
}

TEST(AnalyzeOutput, CsvTablesOneFilePerAnalysisOrSectionsOnStandardOutput) {
  TempFolder folder;
  const std::vector<std::string> request = {"--num",     "1",        "--den",  "1 1",   "--report",
                                            "--bode",    "1:1",      "--sine", "1:1:4", "--locus",
                                            "direct:10", "--format", "csv"};
  std::vector<std::string> toFolder = request;
  toFolder.insert(toFolder.end(), {"--out", folder / "out"});
  auto run = RunAnalyze(folder, toFolder);
  ASSERT_EQ(run.exitCode, 0) << run.err;
  EXPECT_TRUE(run.out.empty());
  const std::vector<std::string> names = {
      "report",      "report_summary",   "frequency", "time_terms",   "time",
      "locus",       "poles",            "margins",   "closed_loop",  "margin_crossings",
      "nyquist",     "steady_state",     "locus_branches", "locus_points"};
  for (const std::string& name : names)
    EXPECT_TRUE(fs::exists(folder / ("out/" + name + ".csv"))) << name;

  // 1/(jw + 1) = (1 - jw)/(1 + w^2) at the grid's pulsations.
  const auto frequency = ReadCsv(testing::ReadFile(folder / "out/frequency.csv"));
  ASSERT_EQ(frequency.size(), 101u);
  EXPECT_EQ(frequency[0], (std::vector<std::string>{"pulsation", "magnitude_db", "phase_rad",
                                                    "phase_deg", "re", "im"}));
  for (std::size_t i = 1; i < frequency.size(); ++i) {
    const double w = std::stod(frequency[i][0]);
    EXPECT_NEAR(std::stod(frequency[i][1]), -10 * std::log10(1 + w * w), 1e-13);
    EXPECT_NEAR(std::stod(frequency[i][2]), -std::atan(w), 1e-15);
    EXPECT_NEAR(std::stod(frequency[i][4]), 1 / (1 + w * w), 1e-16);
  }
  // A formula with a comma would be quoted; these read back whole.
  const auto terms = ReadCsv(testing::ReadFile(folder / "out/time_terms.csv"));
  ASSERT_EQ(terms.size(), 3u);
  EXPECT_EQ(terms[1][6], "0.5/(s + 1)");
  // -0.5 cos t + 0.5 sin t in the evaluation's own form M·sin(t + φ), M < 0 for a < 0.
  EXPECT_EQ(terms[2][7], "-0.7071067811865476*sin(1*t + 2.356194490192345)");
  EXPECT_EQ(ReadCsv(testing::ReadFile(folder / "out/time.csv")).size(), 402u);
  EXPECT_EQ(ReadCsv(testing::ReadFile(folder / "out/locus.csv")).size(), 302u);

  // On standard output: the same tables as sections, in the same order.
  run = RunAnalyze(folder, request);
  ASSERT_EQ(run.exitCode, 0) << run.err;
  std::string expected;
  for (const std::string& name : names) {
    if (!expected.empty()) expected += "\n";
    expected += "# " + name + "\n" + testing::ReadFile(folder / ("out/" + name + ".csv"));
  }
  EXPECT_EQ(run.out, expected);
}

// A number token "-0" in JSON or CSV text: a sign a reader would take for a tiny negative.
bool HasNegativeZero(const std::string& text) {
  for (std::size_t at = text.find("-0"); at != std::string::npos; at = text.find("-0", at + 1)) {
    const char before = at == 0 ? '\n' : text[at - 1];
    const char after = at + 2 < text.size() ? text[at + 2] : '\n';
    if (std::string(" [,:\n").find(before) != std::string::npos &&
        std::string(",]}\n").find(after) != std::string::npos)
      return true;
  }
  return false;
}

TEST(AnalyzeOutput, NoNumberIsWrittenAsMinusZero) {
  const std::vector<std::vector<std::string>> requests = {
      // A stable loop makes no turn: 0 encirclements.
      {"--num", "1", "--den", "1 2 3 4", "--report"},
      // Poles on the jw axis are undamped.
      {"--num", "1 0", "--den", "1 0 4", "--report", "--impulse", "5"},
      // A double pole at the origin: a break-away at K = 0 and a centroid at 0.
      {"--num", "1", "--den", "1 0 0", "--report", "--step", "2", "--locus", "direct:3"},
      // The inverse locus leaves the double pole -1 at K = 0.
      {"--num", "1 0 0", "--den", "1 2 1", "--bode", "0.1:2", "--locus", "inverse:3"},
  };
  TempFolder folder;
  for (const auto& request : requests) {
    SCOPED_TRACE(request[3]);
    for (const char* format : {"json", "csv"}) {
      std::vector<std::string> args = request;
      args.insert(args.end(), {"--format", format});
      const auto run = RunAnalyze(folder, args);
      ASSERT_EQ(run.exitCode, 0) << run.err;
      EXPECT_FALSE(HasNegativeZero(run.out)) << format << ":\n" << run.out;
    }
  }
}

TEST(AnalyzeOutput, TheSameRequestGivesTheSameBytesInEveryRun) {
  TempFolder folder;
  const std::vector<std::string> request = {"--num",    "1 2",    "--den",  "1 3 2",    "--gain",
                                            "1",        "--loop", "closed", "--report", "--bode",
                                            "0.01:4",   "--step", "10",     "--locus",  "direct:30",
                                            "--format", "json"};
  const auto first = RunAnalyze(folder, request);
  ASSERT_EQ(first.exitCode, 0) << first.err;
  for (int i = 0; i < 3; ++i) EXPECT_EQ(RunAnalyze(folder, request).out, first.out);
}

// The README's example: the command in the line that introduces it, the output in the
// JSON block after it, exactly as the program prints it.
TEST(AnalyzeOutput, TheReadmeExampleIsWhatTheProgramPrints) {
  const std::string readme = testing::ReadFile(fs::path(TALPORE_SOURCE_DIR) / "README.md");
  const std::string intro = "Example, `build/talpore analyze ";
  const std::size_t at = readme.find(intro);
  ASSERT_NE(at, std::string::npos);
  const std::size_t commandEnd = readme.find('`', at + intro.size());
  const std::string block = "```json\n";
  const std::size_t from = readme.find(block, commandEnd);
  ASSERT_NE(from, std::string::npos);
  const std::size_t to = readme.find("```", from + block.size());
  ASSERT_NE(to, std::string::npos);
  // Words split at blanks, "..." kept whole, as the shell does for this command.
  std::vector<std::string> args;
  std::string word;
  bool quoted = false, inWord = false;
  for (char ch : readme.substr(at + intro.size(), commandEnd - at - intro.size())) {
    if (ch == '"') {
      quoted = !quoted;
      inWord = true;
    } else if (ch == ' ' && !quoted) {
      if (inWord) args.push_back(word);
      word.clear();
      inWord = false;
    } else {
      word += ch;
      inWord = true;
    }
  }
  if (inWord) args.push_back(word);
  TempFolder folder;
  const auto run = RunAnalyze(folder, args);
  ASSERT_EQ(run.exitCode, 0) << run.err;
  EXPECT_EQ(run.out, readme.substr(from + block.size(), to - from - block.size()));
}

TEST(AnalyzeOutput, VersionAndHelp) {
  TempFolder folder;
  auto run = testing::RunTalpore(folder, {"--version"});
  EXPECT_EQ(run.exitCode, 0);
  EXPECT_EQ(run.out, "talpore 1.0.0\n");
  run = RunAnalyze(folder, {"--help"});
  EXPECT_EQ(run.exitCode, 0);
  for (const char* option :
       {"--num", "--den", "--gain", "--loop", "--report", "--bode", "--impulse", "--step", "--sine",
        "--duration", "--locus", "--format", "--out", "--charts"})
    EXPECT_NE(run.out.find(option), std::string::npos) << option;
}

}  // namespace
}  // namespace talpore
