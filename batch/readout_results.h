#pragma once
// The read-outs that only the command line reports: margins, the Nyquist count, step
// metrics and the locus read-outs, each present when its analysis was asked for.
#include <optional>

#include "frequency/nyquist_count.h"
#include "frequency/stability_margins.h"
#include "locus/locus_readouts.h"
#include "time/step_metrics.h"

namespace talpore {

struct ReadoutResults {
  std::optional<StabilityMargins> margins;  // of the open loop H·G: with --report or --bode
  std::optional<NyquistCount> nyquist;      // of G with -1/H: with --report or --bode
  std::optional<StepMetrics> step;          // with --step
  std::optional<LocusBranches> branches;    // with --locus
  std::optional<LocusReadouts> locus;       // with --locus
};

}  // namespace talpore
