// Roots of s² − x·s + y = 0: (x ± √(x² − 4y)) / 2.
#include "numeric/quadratic.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <utility>

namespace talpore {

namespace {

void StorePair(double sum, double product, RootSet& roots, int index) {
  const double disc = sum * sum - 4.0 * product;
  if (disc > 0.0) {
    const double root = std::sqrt(disc);
    roots.re[index] = (root + sum) / 2.0;
    roots.re[index + 1] = (sum - root) / 2.0;
    roots.im[index] = 0.0;
    roots.im[index + 1] = 0.0;
    // Far-apart roots: the smaller one cancels to exactly 0 although y ≠ 0, which would put
    // a root at the origin that is not there. It is y divided by the larger one.
    for (int lost = index; lost <= index + 1; ++lost) {
      const int kept = 2 * index + 1 - lost;
      if (roots.re[lost] == 0.0 && product != 0.0 && roots.re[kept] != 0.0) {
        roots.re[lost] = product / roots.re[kept];
        if (roots.re[index] < roots.re[index + 1]) std::swap(roots.re[index], roots.re[index + 1]);
      }
    }
  } else if (disc == 0.0) {
    roots.re[index] = roots.re[index + 1] = sum / 2.0;
    roots.im[index] = roots.im[index + 1] = 0.0;
  } else {
    const double root = std::sqrt(-disc);
    roots.re[index] = roots.re[index + 1] = sum / 2.0;
    roots.im[index] = root / 2.0;
    roots.im[index + 1] = -root / 2.0;
  }
}

}  // namespace

double SaturatedRoot(double value) {
  if (std::isnan(value)) return 0.0;
  const double largest = std::numeric_limits<double>::max();
  return std::max(-largest, std::min(largest, value));  // no NaN here: inline, no call
}

void StoreQuadraticRoots(double sum, double product, RootSet& roots, int index) {
  const double disc = sum * sum - 4.0 * product;
  if (std::isfinite(disc)) {
    StorePair(sum, product, roots, index);
    return;
  }
  // x² overflowed: solve for roots scaled by a power of two (exact), then scale back.
  const double magnitude = std::fmax(std::fabs(sum), std::sqrt(std::fabs(product)));
  const int exponent = std::ilogb(magnitude);
  StorePair(std::ldexp(sum, -exponent), std::ldexp(product, -2 * exponent), roots, index);
  for (int i = index; i <= index + 1; ++i) {
    roots.re[i] = SaturatedRoot(std::ldexp(roots.re[i], exponent));
    roots.im[i] = SaturatedRoot(std::ldexp(roots.im[i], exponent));
  }
  // The smaller of two far-apart real roots is lost in the scaled sum: take it from y.
  if (roots.im[index] == 0.0) {
    const double first = roots.re[index], second = roots.re[index + 1];
    const double big = std::fabs(first) >= std::fabs(second) ? first : second;
    if (big == 0.0) return;
    const double small = SaturatedRoot(product / big);
    roots.re[index] = std::fmax(big, small);
    roots.re[index + 1] = std::fmin(big, small);
  }
}

void StoreLinearRoot(double a, double b, RootSet& roots, int index) {
  roots.re[index] = SaturatedRoot(-b / a);
  roots.im[index] = 0.0;
}

}  // namespace talpore
