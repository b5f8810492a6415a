#pragma once
// The JSON document of `talpore analyze` written straight as text, byte for byte the
// text JsonText(ResultsToJson(...)) gives, only the selected fields.
#include <string>

#include "batch/json_output.h"
#include "batch/json_writer.h"

namespace talpore {

// The document as the value of `writer`; with an `id`, that member first.
void WriteResults(const AnalysisResults& results, const ChartPaths& charts, JsonWriter& writer,
                  const JsonDocument* id = nullptr);

// The indented document and its final line end.
std::string ResultsText(const AnalysisResults& results, const ChartPaths& charts,
                        const FieldSelection& fields = {});

}  // namespace talpore
