#pragma once
// The CSV tables of `talpore analyze` written straight as text, byte for byte the text
// CsvText gives for ResultsToCsv's tables, only the tables of the selected fields.
#include <string>
#include <vector>

#include "batch/analysis.h"
#include "batch/field_selection.h"

namespace talpore {

struct CsvTableText {
  std::string name;  // as CsvTable's
  std::string text;  // its header row and rows
};

std::vector<CsvTableText> ResultsCsvText(const AnalysisResults& results,
                                         const FieldSelection& fields = {});

}  // namespace talpore
