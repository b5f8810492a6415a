/*
 * Runs a request with a fixed random seed and turns its results into the text for standard output.
 */
#include "batch/analysis_text.h"

#include "batch/csv_writer.h"
#include "batch/results_writer.h"

namespace talpore {

std::variant<AnalysisResults, Refusal> RunSeededAnalyses(const AnalyzeRequest& request) {
  // A new generator for each call, so no request's draws depend on an earlier one's.
  FixedSeedRandom random(1);
  return RunAnalyses(request, random);
}

std::string StandardOutputText(const AnalysisResults& results, const ChartPaths& charts) {
  if (results.request.format == OutputFormat::kJson) {
    return ResultsText(results, charts, results.request.fields);
  }
  std::string text;
  for (const CsvTableText& table : ResultsCsvText(results, results.request.fields)) {
    if (!text.empty()) text += "\n";
    text += "# " + table.name + "\n" + table.text;
  }
  return text;
}

}  // namespace talpore
