#include "batch/analysis_needs.h"

namespace talpore {

AnalysisNeeds NeedsOf(const AnalyzeRequest& request) {
  const FieldSelection& f = request.fields;
  AnalysisNeeds n;
  if (f.All() || request.chartsDirectory) return n;
  n.terms = f.Keeps("time", "terms");
  n.samples = f.Keeps("time", "samples");
  n.stepMetrics = f.Keeps("time", "step_metrics");
  n.sine = f.Has("time");
  n.margins = f.Has("margins") || f.Has("closed_loop");
  n.nyquist = f.Has("nyquist");
  n.poleReadouts = f.Wants("report");
  // The sweep draws on the random source before the Nyquist count does: kept with it, so
  // that the count sees the numbers of a run that writes everything.
  n.locus = f.Wants("locus") || n.nyquist;
  return n;
}

}  // namespace talpore
