#pragma once
// The read-outs that only the command line reports: margins, the Nyquist count, step
// metrics and the locus read-outs, each present when its analysis was asked for.
#include <optional>

#include "frequency/loop_peaks.h"
#include "frequency/nyquist_count.h"
#include "frequency/stability_margins.h"
#include "locus/locus_angles.h"
#include "locus/locus_readouts.h"
#include "report/pole_readouts.h"
#include "time/step_metrics.h"

namespace talpore {

// The output's lasting part for a sine input A·sin(wt): A·|G(jw)|·sin(wt + arg G(jw)); none
// unless every pole of the function lies in the open left half-plane.
struct SineSteadyState {
  Readout amplitude, phaseDeg;
};

struct ReadoutResults {
  std::optional<StabilityMargins> margins;  // of the open loop H·G: with --report or --bode
  std::optional<LoopPeaks> peaks;           // of H·G and G/(1 + H·G): with --report or --bode
  std::optional<PoleReadouts> poles;        // of the working function: with --report
  std::optional<SineSteadyState> sine;      // with --sine
  std::optional<LocusAngles> angles;        // with --locus
  std::optional<NyquistCount> nyquist;      // of G with -1/H: with --report or --bode
  std::optional<StepMetrics> step;          // with --step
  std::optional<LocusBranches> branches;    // with --locus
  std::optional<LocusReadouts> locus;       // with --locus
};

}  // namespace talpore
