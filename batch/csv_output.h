#pragma once
// The CSV tables of `talpore analyze`: one table per analysis, a header row, numbers in
// their shortest round-trip form.
#include <string>
#include <vector>

#include "batch/analysis.h"

namespace talpore {

struct CsvTable {
  std::string name;  // the file is name.csv; on standard output the section "# name"
  std::vector<std::string> header;
  std::vector<std::vector<std::string>> rows;
};

// Without `longRows`, the frequency, time and locus tables come with their header only
// (the streaming writer adds their rows).
std::vector<CsvTable> ResultsToCsv(const AnalysisResults& results, bool longRows = true);

// RFC 4180: a field with a comma, a quote or a line end is quoted, quotes doubled.
std::string CsvText(const CsvTable& table);

}  // namespace talpore
