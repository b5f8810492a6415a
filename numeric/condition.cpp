// Root conditioning: |im| < 0.001·|re| → im = 0; real poles closer than 0.002 → equal.
#include "numeric/condition.h"

#include <algorithm>
#include <cmath>

namespace talpore {

namespace {

constexpr double kRelativeImaginaryThreshold = 0.001;
constexpr double kEqualRealThreshold = 0.002;

void MakeNearlyRealPolesReal(RootSet& poles, int count) {
  for (int i = 1; i <= count; ++i) {
    if (std::fabs(poles.im[i]) < kRelativeImaginaryThreshold * std::fabs(poles.re[i])) {
      poles.im[i] = 0.0;
    }
  }
}

// Order-dependent on purpose: a moved pole is compared further with its new value.
void MakeNearlyEqualRealPolesEqual(RootSet& poles, int count) {
  for (int i = 1; i <= count - 1; ++i) {
    for (int j = i + 1; j <= count; ++j) {
      if (poles.im[i] == 0.0 && poles.im[j] == 0.0 &&
          std::fabs(poles.re[j] - poles.re[i]) < kEqualRealThreshold) {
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
