// Root conditioning: |im| < 0.001·|re| → im = 0; real poles a and b with
// |a − b| < 0.002·max(|a|, |b|) → equal.
#include "numeric/condition.h"

#include <algorithm>
#include <cmath>

namespace talpore {

namespace {

constexpr double kRelativeImaginaryThreshold = 0.001;
constexpr double kRelativeEqualRealThreshold = 0.002;

void MakeNearlyRealPolesReal(RootSet& poles, int count) {
  for (int i = 1; i <= count; ++i) {
    if (std::fabs(poles.im[i]) < kRelativeImaginaryThreshold * std::fabs(poles.re[i])) {
      poles.im[i] = 0.0;
    }
  }
}

// Both rules are relative, so a system and the same system on another time scale (seconds
// or milliseconds) are cleaned alike: real poles count as equal when their distance is
// below 0.002 of the larger of the two sizes. Poles of opposite signs are at least the
// larger size apart, and 0 is a whole size from any other pole, so nothing merges across
// the origin or with a pole at 0.
bool NearlyEqual(double a, double b) {
  return std::fabs(a - b) < kRelativeEqualRealThreshold * std::fmax(std::fabs(a), std::fabs(b));
}

// Order-dependent on purpose: a moved pole is compared further with its new value.
void MakeNearlyEqualRealPolesEqual(RootSet& poles, int count) {
  for (int i = 1; i <= count - 1; ++i) {
    for (int j = i + 1; j <= count; ++j) {
      if (poles.im[i] == 0.0 && poles.im[j] == 0.0 && NearlyEqual(poles.re[i], poles.re[j])) {
        poles.re[j] = poles.re[i];
      }
    }
  }
}

}  // namespace

void ConditionPoles(RootSet& poles, int count) {
  count = std::clamp(count, 0, 10);
  MakeNearlyRealPolesReal(poles, count);
  MakeNearlyEqualRealPolesEqual(poles, count);
}

}  // namespace talpore
