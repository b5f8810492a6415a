#pragma once
// The long series of the outputs (frequency points, time samples, locus steps and
// branches) are written by the streaming writers themselves; the document tree and the
// table rows they take the rest from are made without them.
#include "batch/analysis.h"

namespace talpore {

// The read-outs of `results` with branches that have no points: what the read-outs'
// tree and tables are made from when the streaming writers add the branches. The tables
// also need the locus (for its gains).
inline AnalysisResults ReadoutsWithoutBranchPoints(const AnalysisResults& results,
                                                   bool withLocus) {
  AnalysisResults readouts;
  const ReadoutResults& r = results.readouts;
  readouts.readouts.margins = r.margins;
  readouts.readouts.nyquist = r.nyquist;
  readouts.readouts.step = r.step;
  readouts.readouts.locus = r.locus;
  readouts.readouts.peaks = r.peaks;
  readouts.readouts.poles = r.poles;
  readouts.readouts.sine = r.sine;
  readouts.readouts.angles = r.angles;
  // What the pole and step read-outs are written beside: small plain values.
  readouts.request = results.request;
  readouts.working = results.working;
  readouts.poles = results.poles;
  if (r.branches) readouts.readouts.branches.emplace();  // no branch, no point
  if (withLocus) readouts.locus = results.locus;
  return readouts;
}

}  // namespace talpore
