// The streaming JSON writer against the document tree it replaces: the same bytes for
// whole documents, and --fields keeping exactly the selected sections and members.
#include <gtest/gtest.h>

#include "batch/analysis.h"
#include "batch/command_line.h"
#include "batch/csv_output.h"
#include "batch/csv_writer.h"
#include "batch/json_output.h"
#include "batch/results_writer.h"

namespace talpore {
namespace {

// std::get throws when the parser or the analysis gave its other outcome, so an invalid request
// fails the test at once. The request refers into the parsed result, which must live until the
// analyses are done. Each call makes its own generator with seed 1, so a request doesn't depend on
// those before it.
AnalysisResults Analyse(const std::vector<std::string>& args) {
  const ParsedCommandLine parsed = ParseAnalyzeCommandLine(args);
  const AnalyzeRequest& request = std::get<AnalyzeRequest>(parsed.outcome);
  FixedSeedRandom random(1);
  return std::get<AnalysisResults>(RunAnalyses(request, random));
}

// Every section, every input kind, both loci, origin roots and a complex pair.
const std::vector<std::vector<std::string>> kRequests = {
    {"--num", "1 2", "--den", "1 3 2", "--loop", "closed", "--report", "--bode", "0.01:4",
     "--step", "10", "--locus", "direct:30"},
    {"--num", "1", "--den", "1 2 3 4 5 6 7 8", "--report", "--sine", "1:2:5", "--locus",
     "inverse:10"},
    {"--num", "1 0", "--den", "1 0 0", "--impulse"},
    {"--num", "2 1 5", "--den", "1 0.5 4 0", "--gain", "0.3", "--bode", "0.1:3", "--impulse",
     "4", "--report"},
    {"--num", "1", "--den", "1 1", "--step"},
};

TEST(ResultsWriter, WritesTheBytesOfTheDocumentTree) {
  // The path holds what JSON has to escape (quotes, a backslash, a newline, a control character)
  // and a non-ASCII letter. The slash also ends the \x01 escape, which would otherwise take in a
  // hex digit placed after it.
  const ChartPaths charts = {{"frequency", "a \"b\"\\c\n\x01/è.png"}, {"locus", "x.png"}};
  for (const auto& args : kRequests) {
    const AnalysisResults results = Analyse(args);
    EXPECT_EQ(ResultsText(results, {}), JsonText(ResultsToJson(results, {}))) << args[3];
    EXPECT_EQ(ResultsText(results, charts), JsonText(ResultsToJson(results, charts)));
    std::string line;
    // The writer fills the string it is given, so each request starts with an empty one. The
    // newline in the chart path must come out escaped, or the search for '\n' finds it. Compact
    // spacing differs from the tree's text, so the two are compared as parsed values.
    JsonWriter compact(line, JsonWriter::Style::kCompact);
    WriteResults(results, charts, compact);
    EXPECT_EQ(line.find('\n'), std::string::npos);
    EXPECT_EQ(JsonDocument::parse(line), ResultsToJson(results, charts));
  }
}

TEST(ResultsWriter, WritesTheBytesOfTheCsvTables) {
  for (const auto& args : kRequests) {
    const AnalysisResults results = Analyse(args);
    const std::vector<CsvTable> tables = ResultsToCsv(results);
    const std::vector<CsvTableText> texts = ResultsCsvText(results);
    ASSERT_EQ(texts.size(), tables.size());
    // Tables are paired by position, so a wrong order fails as well as a wrong content.
    for (std::size_t i = 0; i < tables.size(); ++i) {
      EXPECT_EQ(texts[i].name, tables[i].name);
      EXPECT_EQ(texts[i].text, CsvText(tables[i])) << tables[i].name;
    }
  }
}

TEST(ResultsWriter, CsvFieldsSelectTheTablesOfTheirSections) {
  // This request has a report, a frequency response, a step and a locus, so every list below has
  // tables to select.
  const AnalysisResults results = Analyse(kRequests[0]);
  // A section's name brings all its tables, a member's name only its own. The tables keep their
  // usual order whatever the list's: "samples,margins" gives time before margins here because time
  // is expected first.
  const std::vector<std::pair<std::string, std::vector<std::string>>> cases = {
      {"report", {"report", "report_summary"}},
      {"time", {"time_terms", "time", "step_metrics"}},
      {"samples,margins", {"time", "margins", "margin_crossings"}},
      {"break_points", {"locus_points"}},
      {"locus", {"locus", "locus_branches", "locus_points"}},
  };
  for (const auto& [list, names] : cases) {
    std::vector<std::string> got;
    // The parsed selection is dereferenced unchecked, so each list here must be one that Parse
    // accepts.
    for (const CsvTableText& table : ResultsCsvText(results, *FieldSelection::Parse(list)))
      got.push_back(table.name);
    EXPECT_EQ(got, names) << list;
  }
}

// The tree's document with only what the names select, in its order.
JsonDocument Selected(const JsonDocument& whole, const std::vector<std::string>& names) {
  const auto named = [&](const std::string& key) {
    return std::find(names.begin(), names.end(), key) != names.end();
  };
  JsonDocument kept = JsonDocument::object();
  for (const auto& [key, value] : whole.items()) {
    // The version stays whatever is selected, and a named section is kept whole without looking at
    // its members.
    if (key == "version" || named(key)) {
      kept[key] = value;
      continue;
    }
    if (!value.is_object()) continue;
    for (const auto& [member, item] : value.items()) {
      // The section comes into being with its first selected member, so one without any stays
      // absent instead of appearing as {}.
      if (named(member)) kept[key][member] = item;
    }
  }
  return kept;
}

TEST(ResultsWriter, FieldsKeepTheSelectedSectionsAndMembersOnly) {
  const std::vector<std::vector<std::string>> selections = {
      {"report"},          {"margins", "nyquist"}, {"step_metrics"},
      {"report", "step_metrics", "branches"}, {"samples", "locus"}, {"charts", "working"}};
  const ChartPaths charts = {{"time", "t.png"}};
  for (const auto& args : kRequests) {
    const AnalysisResults results = Analyse(args);
    for (const auto& names : selections) {
      std::string list;
      for (const std::string& name : names) list += (list.empty() ? "" : ",") + name;
      const auto fields = FieldSelection::Parse(list);
      // Has to be an ASSERT, since the selection is dereferenced next.
      ASSERT_TRUE(fields) << list;
      EXPECT_EQ(JsonDocument::parse(ResultsText(results, charts, *fields)),
                Selected(ResultsToJson(results, charts), names))
          << list << " for " << args[3];
    }
  }
  // One unknown name, or an empty one after a trailing comma, refuses the whole list although
  // "report" is valid.
  EXPECT_FALSE(FieldSelection::Parse("report,nonsense"));
  EXPECT_FALSE(FieldSelection::Parse("report,"));
}

}  // namespace
}  // namespace talpore
