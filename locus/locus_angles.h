#pragma once
// The angles at which the root locus of D(s) + K·N(s) leaves its complex poles and reaches
// its complex zeros, from the angle condition.
#include <array>

#include "numeric/complex.h"
#include "numeric/types.h"

namespace talpore {

struct LocusAngle {
  Complex point;       // the pole or zero
  double angle = 0.0;  // degrees in (-180, 180]
};

inline constexpr int kMaxLocusAngles = 7 * 7;

struct LocusAngles {
  // One entry per branch: a pole (zero) of multiplicity m gives m angles, 360/m apart.
  int departureCount = 0;
  std::array<LocusAngle, kMaxLocusAngles> departures{};  // at the complex poles
  int arrivalCount = 0;
  std::array<LocusAngle, kMaxLocusAngles> arrivals{};  // at the complex zeros
};

// sign +1: the direct locus (K >= 0), -1: the inverse. Zeros and poles 1..count each, as
// the root finder gives them (a multiple root repeated).
LocusAngles ComputeLocusAngles(const RootSet& zeros, int zeroCount, const RootSet& poles,
                               int poleCount, int sign);

}  // namespace talpore
