// `talpore analyze --systems`: each line gives what its own single run gives, in input
// order and with the same bytes for any --jobs; faulty lines are reported in place.
#include <gtest/gtest.h>

#include <charconv>
#include <fstream>
#include <random>
#include <thread>

#include "tests/batch/batch_run.h"

namespace talpore {
namespace {

using nlohmann::ordered_json;
using testing::RunAnalyze;
using testing::TempFolder;

// Both members must describe the same system: whatever is added to one has to be added to the
// other, or the comparison of stream and single run loses its meaning.
struct System {
  ordered_json line;               // the stream's line
  std::vector<std::string> args;   // the single run's arguments
};

std::string Joined(const std::vector<double>& values, char separator) {
  std::string text;
  for (double v : values) {
    // The separator goes before every value but the first, so 1, -2.5 and 3 give "1 -2.5 3".
    if (!text.empty()) text += separator;
    char buffer[32];
    // to_chars writes the shortest text that reads back as the same double, which fits in 32
    // bytes. It adds no terminator, so the returned end pointer bounds the text.
    text.append(buffer, std::to_chars(buffer, buffer + sizeof buffer, v).ptr);
  }
  return text;
}

// Degree 1..7, a numerator of no higher degree, three significant digits, and a mix of
// the analyses; now and then a line the single run refuses.
System RandomSystem(std::mt19937& random, int id) {
  std::uniform_int_distribution<int> degree(1, 7), digits(-500, 500), coin(0, 3);
  const int denDegree = degree(random);
  const int numDegree = std::uniform_int_distribution<int>(0, denDegree)(random);
  std::vector<double> num, den;
  // Integers from -500 to 500 over 100 give coefficients from -5 to 5 in steps of 0.01.
  for (int i = 0; i <= numDegree; ++i) num.push_back(digits(random) / 100.0);
  for (int i = 0; i <= denDegree; ++i) den.push_back(digits(random) / 100.0);
  // A leading zero would lower the drawn degree, so it becomes 1. Zeros elsewhere stay, and
  // trailing ones put roots at the origin.
  if (num[0] == 0) num[0] = 1;
  if (den[0] == 0) den[0] = 1;
  System s;
  s.line = {{"id", id}, {"num", num}, {"den", den}};
  s.args = {"--num", Joined(num, ' '), "--den", Joined(den, ' ')};
  if (coin(random) == 0) {
    s.line["loop"] = "closed";
    s.args.insert(s.args.end(), {"--loop", "closed"});
  }
  if (coin(random) < 2) {
    // The stream gets an array where the single run gets "0.1:2", while the locus below is text in
    // both, so both ways of writing a line's values are covered.
    s.line["bode"] = {0.1, 2};
    s.args.insert(s.args.end(), {"--bode", "0.1:2"});
  }
  if (coin(random) == 0) {
    s.line["locus"] = "direct:30";
    s.args.insert(s.args.end(), {"--locus", "direct:30"});
  }
  if (coin(random) == 0) {
    s.line["sine"] = {1, 2, 5};
    s.args.insert(s.args.end(), {"--sine", "1:2:5"});
  }
  return s;
}

std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream in(text);
  // The newline that ends the last line adds no empty entry, so the size is the number of results.
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

TEST(SystemStream, EachLineIsItsSingleRunInOrderWithTheSameBytesForAnyJobs) {
  constexpr int kSystems = 1000;
  const std::vector<std::string> common = {"--report", "--step", "10"};
  // The seed makes the systems repeatable. An extra draw in RandomSystem changes all the systems
  // after it, and another standard library may give different ones, since only the engine's
  // sequence is standardised, not the distributions'.
  std::mt19937 random(22);
  std::vector<System> systems;
  TempFolder folder("stream");
  {
    // The inner block closes the file, and so flushes it, before any run reads it.
    std::ofstream file(folder / "systems.jsonl");
    for (int i = 0; i < kSystems; ++i) {
      systems.push_back(RandomSystem(random, i));
      file << systems.back().line.dump() << '\n';
    }
  }
  // Sized in advance so that each thread writes only its own elements and no lock is needed.
  std::vector<testing::BatchRun> single(kSystems);
  std::vector<std::thread> runners;
  for (int t = 0; t < 8; ++t) {
    // t is captured by value because the loop changes it while the threads run. Thread 3 takes the
    // systems 3, 11, 19 and so on.
    runners.emplace_back([&, t] {
      // RunTalpore uses the same output file names in whatever folder it is given, so concurrent
      // runs in one folder would overwrite each other's output.
      TempFolder own("single");
      for (int i = t; i < kSystems; i += 8) {
        std::vector<std::string> args = systems[i].args;
        // A line's own input takes the place of the command line's.
        const bool ownInput = systems[i].line.contains("sine");
        // With a sine of its own the line takes only --report from the common options, since
        // --step and --sine are refused together on a command line.
        args.insert(args.end(), common.begin(), ownInput ? common.begin() + 1 : common.end());
        single[i] = RunAnalyze(own, args);
      }
    });
  }
  for (auto& runner : runners) runner.join();

  std::vector<std::string> stream = {"--systems", (folder / "systems.jsonl").string()};
  stream.insert(stream.end(), common.begin(), common.end());
  stream.insert(stream.end(), {"--jobs", "1"});
  const testing::BatchRun one = RunAnalyze(folder, stream);
  // The number of jobs has to stay the last argument, because only that one is replaced for the
  // second run.
  stream.back() = "15";
  const testing::BatchRun many = RunAnalyze(folder, stream);
  EXPECT_EQ(one.out, many.out);
  const std::vector<std::string> lines = Lines(many.out);
  ASSERT_EQ(lines.size(), static_cast<std::size_t>(kSystems));
  bool anyFailed = false;
  for (int i = 0; i < kSystems; ++i) {
    ordered_json result = ordered_json::parse(lines[i]);
    EXPECT_EQ(result["id"], i);
    // A single run's document has no id, so it is checked and then removed before the comparison.
    result.erase("id");
    if (single[i].exitCode == 0) {
      // ordered_json keeps its members in order and compares them so, which makes a different
      // order of sections a failure too.
      EXPECT_EQ(result, ordered_json::parse(single[i].out)) << "line " << i + 1;
    } else {
      anyFailed = true;
      EXPECT_EQ(result["exit_code"], single[i].exitCode) << "line " << i + 1;
      // The stream's error is the first line of the single run's standard error without the
      // program's name; the hint about --help after it is left out.
      EXPECT_EQ("talpore analyze: " + result["error"].get<std::string>(),
                single[i].err.substr(0, single[i].err.find('\n')));
    }
  }
  // Failed lines don't stop the stream, but they turn its exit code into 5.
  EXPECT_EQ(many.exitCode, anyFailed ? 5 : 0);
}

TEST(SystemStream, FaultyLinesAreReportedInPlaceAndTheStreamGoesOn) {
  // A case's place is its line number, which the expected texts repeat. Inserting one means
  // renumbering those after it, and also the index 9 used at the end for the impulse.
  const std::vector<std::pair<std::string, std::string>> cases = {
      // line, its result's start (after the id)
      {R"({"id":1,"num":[1],"den":[1,1]})", R"({"id":1,"version":2,)"},
      {"not json", R"({"id":null,"line":2,"exit_code":2,"error":"la riga non è un oggetto JSON"})"},
      {"", R"({"id":null,"line":3,"exit_code":2,"error":"la riga non è un oggetto JSON"})"},
      {R"([1,2])", R"({"id":null,"line":4,"exit_code":2,)"},
      {R"({"id":"x","num":[1],"den":[1,1],"colour":3})",
       R"({"id":"x","line":5,"exit_code":2,"error":"chiave sconosciuta 'colour'"})"},
      {R"({"id":6,"num":[1],"den":[5]})", R"({"id":6,"line":6,"exit_code":2,"error":"--den: )"},
      {R"({"id":7,"num":[1],"den":[1,0,1],"bode":"0.1:2"})",
       R"({"id":7,"line":7,"exit_code":4,"error":"--bode: gamma di pulsazioni)"},
      {R"({"id":8,"num":{"a":1},"den":[1,1]})",
       R"({"id":8,"line":8,"exit_code":2,"error":"'num': atteso un numero o un testo"})"},
      {R"({"id":9,"num":"1","den":"1 1","gain":"0"})",
       R"({"id":9,"line":9,"exit_code":2,"error":"--gain: )"},
      {R"({"id":10,"num":[1],"den":[1,1],"step":false,"impulse":2})", R"({"id":10,"version":2,)"},
      {std::string(70000, ' '), R"({"id":null,"line":11,"exit_code":2,"error":"riga più lunga)"},
      {R"({"id":12,"num":[1],"den":[1,2]})", R"({"id":12,"version":2,)"},
  };
  TempFolder folder("stream");
  {
    std::ofstream file(folder / "systems.jsonl");
    for (const auto& [line, result] : cases) file << line << '\n';
  }
  const testing::BatchRun run =
      RunAnalyze(folder, {"--systems", (folder / "systems.jsonl").string(), "--step", "3"});
  // Faults in lines show in the exit code and in the results on standard output, while standard
  // error stays empty.
  EXPECT_EQ(run.exitCode, 5);
  EXPECT_EQ(run.err, "");
  const std::vector<std::string> lines = Lines(run.out);
  ASSERT_EQ(lines.size(), cases.size());
  for (std::size_t i = 0; i < cases.size(); ++i)
    EXPECT_EQ(lines[i].substr(0, cases[i].second.size()), cases[i].second) << lines[i];
  // The line's own input replaced the command line's step.
  EXPECT_EQ(ordered_json::parse(lines[9])["time"]["input"]["kind"], "impulse");
}

TEST(SystemStream, CommandLineFaultsStopBeforeAnyLine) {
  TempFolder folder("stream");
  const std::string path = (folder / "s.jsonl").string();
  // The temporary stream is destroyed at the end of the statement, so the file is complete before
  // the first run. Its one line is valid, which leaves the options as the only fault.
  std::ofstream(path) << R"({"num":[1],"den":[1,1]})" << '\n';
  const std::vector<std::pair<std::vector<std::string>, std::string>> cases = {
      {{"--systems", path, "--num", "1"}, "--num: non si usa con --systems"},
      {{"--systems", path, "--jobs", "0"}, "--jobs: "},
      {{"--systems", path, "--format", "csv"}, "--format: "},
      {{"--systems", path, "--bode", "0:1"}, "--bode: "},
      {{"--systems", path, "--fields", "report,colour"}, "--fields: "},
      {{"--systems", (folder / "missing").string()}, "--systems: impossibile leggere"},
      {{"--num", "1", "--den", "1 1", "--jobs", "2"}, "--jobs: "},
  };
  for (const auto& [args, message] : cases) {
    const testing::BatchRun run = RunAnalyze(folder, args);
    // The code is 2, not the 5 of a stream with failed lines, and the empty output shows that the
    // valid line gave no result.
    EXPECT_EQ(run.exitCode, 2) << message;
    EXPECT_EQ(run.out, "");
    EXPECT_NE(run.err.find("talpore analyze: " + message), std::string::npos) << run.err;
  }
}

}  // namespace
}  // namespace talpore
