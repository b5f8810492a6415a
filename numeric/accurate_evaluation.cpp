// Error-free transformations: a + b = s + e and a·b = p + e exactly, e found in working
// precision (Knuth's sum, Dekker's product with the 2^27 + 1 split: no fused multiply-add,
// so every platform gives the same bits).
#include "numeric/accurate_evaluation.h"

#include <cmath>

// A fused multiply-add would change the rounding these formulas recover.
#if defined(__clang__)
#pragma clang fp contract(off)
#elif defined(__GNUC__)
#pragma GCC optimize("fp-contract=off")
#endif

namespace talpore::refinement {

namespace {

struct Split {
  double hi, lo;  // x = hi + lo exactly, each with at most 26 significant bits
};

Split SplitOf(double x) {
  constexpr double kSplitter = 134217729.0;  // 2^27 + 1
  const double c = kSplitter * x;
  const double hi = c - (c - x);
  return {hi, x - hi};
}

// The rounding error of p = x·y.
double ProductError(Split x, Split y, double p) {
  return ((x.hi * y.hi - p) + x.hi * y.lo + x.lo * y.hi) + x.lo * y.lo;
}

// The rounding error of s = x + y.
double SumError(double x, double y, double s) {
  const double yPart = s - x;
  return (x - (s - yPart)) + (y - yPart);
}

Evaluation EvaluateRealAccurately(const CoeffArray& a, int n, double x) {
  const Split xs = SplitOf(x);
  double value = a[0], correction = 0.0, slope = 0.0, scale = std::fabs(a[0]);
  const double size = std::fabs(x);
  for (int i = 1; i <= n; ++i) {
    slope = slope * x + value;
    scale = scale * size + std::fabs(a[i]);
    const double product = value * x;
    const double productError = ProductError(SplitOf(value), xs, product);
    const double sum = product + a[i];
    correction = correction * x + (productError + SumError(product, a[i], sum));
    value = sum;
  }
  return {{value + correction, 0.0}, {slope, 0.0}, scale};
}

}  // namespace

Evaluation EvaluateAccurately(const CoeffArray& a, int n, Point z) {
  if (z.im == 0.0) return EvaluateRealAccurately(a, n, z.re);
  const Split re = SplitOf(z.re), im = SplitOf(z.im);
  const double size = std::sqrt(SquaredSize(z));
  Point value{a[0], 0.0}, correction{0.0, 0.0}, slope{0.0, 0.0};
  double scale = std::fabs(a[0]);
  for (int i = 1; i <= n; ++i) {
    slope = {slope.re * z.re - slope.im * z.im + value.re, slope.re * z.im + slope.im * z.re + value.im};
    scale = scale * size + std::fabs(a[i]);
    // value·z + a[i], each rounding's error kept.
    const Split vr = SplitOf(value.re), vi = SplitOf(value.im);
    const double rr = value.re * z.re, ii = value.im * z.im;
    const double ri = value.re * z.im, ir = value.im * z.re;
    const double difference = rr - ii, realPart = difference + a[i], imagPart = ri + ir;
    const double realError = ProductError(vr, re, rr) - ProductError(vi, im, ii) +
                             SumError(rr, -ii, difference) + SumError(difference, a[i], realPart);
    const double imagError =
        ProductError(vr, im, ri) + ProductError(vi, re, ir) + SumError(ri, ir, imagPart);
    correction = {correction.re * z.re - correction.im * z.im + realError,
                  correction.re * z.im + correction.im * z.re + imagError};
    value = {realPart, imagPart};
  }
  return {{value.re + correction.re, value.im + correction.im}, slope, scale};
}

}  // namespace talpore::refinement
