#pragma once
// The JSON document of `talpore analyze`: one object, snake_case fields, a "version".
#include <map>
#include <nlohmann/json.hpp>
#include <string>

#include "batch/analysis.h"

namespace talpore {

using JsonDocument = nlohmann::ordered_json;

// Chart name ("frequency", "time", "locus") -> path of the PNG written.
using ChartPaths = std::map<std::string, std::string>;

JsonDocument ResultsToJson(const AnalysisResults& results, const ChartPaths& charts);

// Indented text; every double in its shortest round-trip form, arrays of plain numbers
// on one line.
std::string JsonText(const JsonDocument& document);

}  // namespace talpore
