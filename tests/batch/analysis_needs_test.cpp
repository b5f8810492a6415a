// Analyses run with --fields skip what no selected field writes: the documents and tables
// they write are the bytes of the whole analyses written with the same selection.
#include <gtest/gtest.h>

#include "batch/analysis.h"
#include "batch/command_line.h"
#include "batch/csv_writer.h"
#include "batch/field_selection.h"
#include "batch/results_writer.h"

namespace talpore {
namespace {

// Parses the arguments and runs the analyses; an empty fields string means no --fields option at
// all. Both std::get calls throw when the parser or the analyses give a refusal instead, so the
// arguments must be valid.
AnalysisResults Analyse(std::vector<std::string> args, const std::string& fields) {
  if (!fields.empty()) args.insert(args.end(), {"--fields", fields});
  const ParsedCommandLine parsed = ParseAnalyzeCommandLine(args);
  // A fresh source with the same seed on each call, so the whole and the selected run draw from
  // the same sequence.
  FixedSeedRandom random(1);
  return std::get<AnalysisResults>(RunAnalyses(std::get<AnalyzeRequest>(parsed.outcome), random));
}

std::vector<std::string> Selections() {
  std::vector<std::string> lists = {"report,margins,step_metrics", "nyquist,steps",
                                    "closed_loop,samples", "terms,break_points"};
  // Each section and each member also stands alone, the narrowest selections and so the ones that
  // leave most to skip.
  for (std::string_view name : kFieldSections) lists.emplace_back(name);
  for (const auto& [member, section] : kFieldMembers) lists.emplace_back(member);
  return lists;
}

TEST(AnalysisNeeds, SelectedFieldsWriteTheBytesOfTheWholeAnalyses) {
  const std::vector<std::vector<std::string>> requests = {
      {"--num", "1 2", "--den", "1 3 2 0.5", "--report", "--bode", "0.01:4", "--step", "10",
       "--locus", "direct:30"},
      {"--num", "2 1", "--den", "1 0.5 4 1", "--loop", "closed", "--report", "--bode",
       "0.1:3", "--sine", "1:2:5", "--locus", "inverse:10"},
  };
  for (const auto& args : requests) {
    const AnalysisResults whole = Analyse(args, "");
    for (const std::string& list : Selections()) {
      const FieldSelection fields = *FieldSelection::Parse(list);
      const AnalysisResults selected = Analyse(args, list);
      // Both sides are written with the same selection, so a difference can only come from what
      // the analyses computed.
      EXPECT_EQ(ResultsText(selected, {}, fields), ResultsText(whole, {}, fields)) << list;
      const auto csv = ResultsCsvText(selected, fields), wholeCsv = ResultsCsvText(whole, fields);
      // Stops here on a count mismatch, since the loop indexes both lists.
      ASSERT_EQ(csv.size(), wholeCsv.size()) << list;
      for (std::size_t i = 0; i < csv.size(); ++i)
        EXPECT_EQ(csv[i].text, wholeCsv[i].text) << list << " " << csv[i].name;
    }
  }
}

}  // namespace
}  // namespace talpore
