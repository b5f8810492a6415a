#pragma once
// A request of `talpore analyze` run to the text it prints on standard output, shared by
// the command and by the web page's export, so that both give the same bytes.
#include <string>
#include <variant>

#include "batch/analysis.h"
#include "batch/json_output.h"

namespace talpore {

// With the root finder's seed fixed: the same request gives the same bytes in every run.
std::variant<AnalysisResults, Refusal> RunSeededAnalyses(const AnalyzeRequest& request);

// One JSON document, or every CSV table under its "# name" line, as the request's format
// asks.
std::string StandardOutputText(const AnalysisResults& results, const ChartPaths& charts);

}  // namespace talpore
