#pragma once
// Read-outs of the root locus of D(s) + K·N(s): branches, break points, asymptotes and
// the crossings of the imaginary axis. Pure: plain values in, plain values out.
#include <array>

#include "locus/locus_sweep.h"
#include "numeric/complex.h"
#include "numeric/readout.h"
#include "numeric/types.h"

namespace talpore {

// Each column of a row is one branch: the roots of consecutive rows are assigned to the
// branches so that the sum of the squared moves is least (the exact optimum over every
// assignment). A branch whose root has gone to infinity (D + K·N losing its
// leading coefficient at one step) is absent in that row.
struct LocusBranches {
  int branchCount = 0;
  std::array<std::array<Complex, 8>, kLocusSteps + 1> points{};
  std::array<std::array<bool, 8>, kLocusSteps + 1> present{};
};

LocusBranches TrackLocusBranches(const LocusTable& re, const LocusTable& im,
                                 const LocusRootCounts& counts);

enum class BreakKind {
  kBreakAway,  // branches meet and leave the real axis (|K| greatest there along the axis)
  kBreakIn,    // branches arrive at the real axis (|K| least there along the axis)
  kMeeting,    // off the real axis, or more than two branches: they meet and part
};

struct BreakPoint {
  Complex point;
  double gain = 0.0;  // K at the point
  BreakKind kind = BreakKind::kBreakAway;
};

struct AxisCrossing {
  double gain = 0.0;       // K
  double pulsation = 0.0;  // w >= 0: the branch passes s = ±jw
};

inline constexpr int kMaxBreakPoints = 14;
inline constexpr int kMaxAxisCrossings = 8;

struct LocusReadouts {
  // deg D - deg N branches go to infinity along straight lines from the centroid; none
  // (no asymptote) when the degrees are equal.
  int asymptoteCount = 0;
  Readout centroid;
  std::array<double, 8> asymptoteAngles{};  // degrees in [0, 360), ascending
  // Roots of N·D' - D·N' where K = -D/N is real, of the locus's sign and |K| <= the
  // maximum; ascending in real part, then imaginary part.
  int breakPointCount = 0;
  std::array<BreakPoint, kMaxBreakPoints> breakPoints{};
  // Where D(jw) + K·N(jw) = 0 for such a K other than 0, ascending in |K|.
  int crossingCount = 0;
  std::array<AxisCrossing, kMaxAxisCrossings> crossings{};
};

// sign +1: the direct locus (K from 0 to maxGain); -1: the inverse (K from 0 to -maxGain).
// `plant` is G(s) as entered.
LocusReadouts ComputeLocusReadouts(const TransferFunction& plant, int sign, double maxGain);

}  // namespace talpore
