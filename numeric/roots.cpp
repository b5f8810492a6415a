// All roots of a0·sⁿ + a1·sⁿ⁻¹ + … + an = 0: zeros at the origin, then quadratic factors
// by Bairstow's method, then the last one or two roots directly.
#include "numeric/roots.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "numeric/bairstow.h"
#include "numeric/fallback_roots.h"
#include "numeric/quadratic.h"

namespace talpore {

namespace {

// Drops zero leading coefficients; returns the true degree (0 for the zero polynomial).
int StripLeadingZeros(CoeffArray& work, int degree) {
  int leading = 0;
  while (leading < degree && work[leading] == 0.0) ++leading;
  if (work[leading] == 0.0) return 0;
  std::copy(work.begin() + leading, work.begin() + degree + 1, work.begin());
  return degree - leading;
}

bool AllFinite(const CoeffArray& work, int degree) {
  return std::all_of(work.begin(), work.begin() + degree + 1,
                     [](double a) { return std::isfinite(a); });
}

// Coefficients within 2^±100 (about 1E±30) are searched as they are.
constexpr int kLargestSafeExponent = 100;

// Huge or tiny inputs are divided by the power of two nearest the largest coefficient:
// exact, so the roots and every step of the search are unchanged, but the sums of the
// search stay far from overflow and underflow. The leading coefficient is kept a normal
// number, so it never underflows to zero, unless that would push the largest coefficient
// past the double's range: then the largest is brought just under the top instead (a
// subnormal leading coefficient still holds its value), so no coefficient becomes infinite.
void NormalizeMagnitude(CoeffArray& work, int degree) {
  double largest = 0.0;
  for (int i = 0; i <= degree; ++i) largest = std::fmax(largest, std::fabs(work[i]));
  const int largestExponent = std::ilogb(largest);
  if (std::abs(largestExponent) <= kLargestSafeExponent) return;
  const int keepLeadNormal = std::ilogb(work[0]) - std::numeric_limits<double>::min_exponent + 1;
  const int keepLargestFinite = largestExponent - (std::numeric_limits<double>::max_exponent - 1);
  const int exponent = std::max(std::min(largestExponent, keepLeadNormal), keepLargestFinite);
  for (int i = 0; i <= degree; ++i) work[i] = std::ldexp(work[i], -exponent);
}

void StoreUnknownRoots(int degree, RootSet& roots) {
  const double nan = std::numeric_limits<double>::quiet_NaN();
  for (int i = 1; i <= degree; ++i) roots.re[i] = roots.im[i] = nan;
}

// The last one or two roots, from the coefficients directly.
void StoreFinalRoots(const CoeffArray& work, int remaining, RootSet& roots, int next) {
  if (remaining == 1) {
    StoreLinearRoot(work[0], work[1], roots, next);
    return;
  }
  const double sum = -work[1] / work[0];
  const double product = work[2] / work[0];
  if (std::isfinite(sum) && std::isfinite(product)) {
    StoreQuadraticRoots(sum, product, roots, next);
  } else {
    StoreCompanionRoots(work, 2, roots, next);  // the ratios overflow: scale the roots
  }
}

}  // namespace

int FindRoots(int degree, CoeffArray coefficients, RootSet& roots, RandomSource& random) {
  random.Reseed();
  CoeffArray& work = coefficients;
  const int trueDegree = StripLeadingZeros(work, std::clamp(degree, 0, 10));
  if (trueDegree == 0) return 0;
  if (!AllFinite(work, trueDegree)) {
    StoreUnknownRoots(trueDegree, roots);  // no meaningful roots; NaN says so
    return trueDegree;
  }
  NormalizeMagnitude(work, trueDegree);
  int remaining = trueDegree;
  int next = 1;
  for (; work[remaining] == 0.0; --remaining, ++next) roots.re[next] = roots.im[next] = 0.0;
  FactorSearchState state;
  while (remaining > 2) {
    double sum = 0.0, product = 0.0;
    if (!ExtractQuadraticFactor(work, remaining, random, state, sum, product)) {
      StoreCompanionRoots(work, remaining, roots, next);  // the search gave up
      return trueDegree;
    }
    StoreQuadraticRoots(sum, product, roots, next);
    next += 2;
    remaining -= 2;
    std::copy(state.quotient.begin(), state.quotient.begin() + remaining + 1, work.begin());
  }
  if (remaining > 0) StoreFinalRoots(work, remaining, roots, next);
  return trueDegree;
}

}  // namespace talpore
