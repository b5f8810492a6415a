#pragma once
// The read-outs of a run's results and their JSON fields and CSV tables.
#include <vector>

#include "batch/analysis.h"
#include "batch/analysis_needs.h"
#include "batch/csv_output.h"
#include "batch/json_output.h"
#include "numeric/random_source.h"

namespace talpore {

// Only those the run writes (see NeedsOf), into r (which may be results.readouts itself:
// only the other members of results are read).
void ComputeReadouts(const AnalysisResults& results, const AnalysisNeeds& needs,
                     RandomSource& random, ReadoutResults& r);

// "margins" and "nyquist" at the top level, "step_metrics" inside "time", and
// "branches", "break_points", "asymptotes", "axis_crossings" inside "locus".
void AddReadoutFields(const AnalysisResults& results, JsonDocument& document);

// Tables "margins", "margin_crossings", "nyquist", "step_metrics", "locus_branches",
// "locus_points".
void AddReadoutTables(const AnalysisResults& results, std::vector<CsvTable>& tables);

}  // namespace talpore
