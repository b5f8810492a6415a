#pragma once
// What of the analyses a run writes, so that what no selected field holds is not computed.
#include "batch/analyze_request.h"

namespace talpore {

struct AnalysisNeeds {
  bool terms = true, samples = true;      // of the time response
  bool stepMetrics = true, sine = true;   // its read-outs
  bool locus = true;                      // the sweep and every read-out of it
  bool margins = true, nyquist = true;    // the loop's read-outs
  bool poleReadouts = true;
};

// Everything unless --fields leaves something out; the charts draw from every analysis, so
// a run that paints them computes everything.
AnalysisNeeds NeedsOf(const AnalyzeRequest& request);

}  // namespace talpore
