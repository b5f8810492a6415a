// Error-free transformations: a + b = s + e and a·b = p + e exactly, e found in working
// precision: Knuth's sum, and for the product a fused multiply-add where the processor has
// one (x·y − p in a single rounding is exact), else Dekker's product with the 2^27 + 1
// split. Both give the exact error, so the result is the same bits on every platform; no
// other expression may be fused, or the roundings these formulas recover would change.
#include "numeric/accurate_evaluation.h"

#include <cmath>

#include "numeric/double_double.h"

#if defined(__clang__)
#pragma clang fp contract(off)
#elif defined(__GNUC__)
#pragma GCC optimize("fp-contract=off")
#endif

// The fused path needs the processor's multiply-add, asked for at run time.
#if defined(__x86_64__) && defined(__GNUC__) && !defined(__EMSCRIPTEN__)
#define TALPORE_FUSED_PRODUCTS 1
#define TALPORE_INLINE [[gnu::always_inline]] inline
#else
#define TALPORE_INLINE inline
#endif

namespace talpore::refinement {

namespace {

// Dekker's product: operands split once, reused for every product they take part in.
struct SplitProducts {
  using Operand = portable::DoubleDouble;  // x = hi + lo exactly, each of 26 bits at most
  TALPORE_INLINE static Operand Of(double x) { return portable::Split(x); }
  // The rounding error of p = x·y.
  TALPORE_INLINE static double Error(Operand x, Operand y, double p) {
    return portable::ProductError(x, y, p);
  }
};

#ifdef TALPORE_FUSED_PRODUCTS
struct FusedProducts {
  using Operand = double;
  TALPORE_INLINE static double Of(double x) { return x; }
  TALPORE_INLINE static double Error(double x, double y, double p) { return std::fma(x, y, -p); }
};
#endif

// The rounding error of s = x + y (which the caller has computed as well: the same sum).
TALPORE_INLINE double SumError(double x, double y) { return portable::TwoSum(x, y).lo; }

// Horner's scheme at a real x, one coefficient a step (a[0] at the start).
template <class Products>
struct RealChain {
  // Every member is set by Start: the side-by-side evaluation keeps ten of these unused.
  typename Products::Operand xs;
  double x, size, value, correction, slope, scale;

  TALPORE_INLINE void Start(double at, double a0) {
    x = at;
    xs = Products::Of(at);
    size = std::fabs(at);
    value = a0;
    correction = slope = 0.0;
    scale = std::fabs(a0);
  }
  TALPORE_INLINE void Step(double ai) {
    slope = slope * x + value;
    scale = scale * size + std::fabs(ai);
    const double product = value * x;
    const double productError = Products::Error(Products::Of(value), xs, product);
    const double sum = product + ai;
    correction = correction * x + (productError + SumError(product, ai));
    value = sum;
  }
  TALPORE_INLINE Evaluation Finish() const {
    return {{value + correction, 0.0}, {slope, 0.0}, scale};
  }
};

// At z = x + jy (y ≠ 0) by the division of Evaluate, p = q·(s² − u·s − v) + b[n−1]·(s − u)
// + b[n] with u = 2x, v = −(x² + y²), the error of every rounding of the division carried
// in a second chain e: two products and two sums a coefficient, where Horner's scheme in
// complex arithmetic takes four of each. v is inexact, so its own error vLow joins the
// chain as vLow·b[k−2]. One coefficient a step, from a[0]; `quotient` while k ≤ n − 2.
template <class Products>
struct PairChain {
  using Operand = typename Products::Operand;
  // Every member is set by Start, as for RealChain.
  Operand xs, ys, us, vs, b1s, b2s;
  double x, y, u, v, vLow, size;
  double b1, b2, e1, e2;  // b[k−1], b[k−2] and their errors
  double c1, c2;          // the plain division of q, for the slope
  double scale;

  TALPORE_INLINE void Start(Point z) {
    x = z.re;
    y = z.im;
    u = 2.0 * x;
    xs = Products::Of(x);
    ys = Products::Of(y);
    us = Products::Of(u);
    const double xx = x * x, yy = y * y, square = xx + yy;
    v = -square;
    vLow = -(Products::Error(xs, xs, xx) + Products::Error(ys, ys, yy) + SumError(xx, yy));
    vs = Products::Of(v);
    size = std::sqrt(square);
    b1 = b2 = e1 = e2 = c1 = c2 = scale = 0.0;
    b1s = b2s = Products::Of(0.0);
  }
  TALPORE_INLINE void Step(double ak, bool quotient) {
    scale = scale * size + std::fabs(ak);
    const double ub = u * b1, vb = v * b2, sum = ub + vb, b = ak + sum;
    const double error = Products::Error(us, b1s, ub) + Products::Error(vs, b2s, vb) +
                         SumError(ub, vb) + SumError(ak, sum) + vLow * b2;
    const double e = error + u * e1 + v * e2;
    if (quotient) {
      const double c = b + u * c1 + v * c2;
      c2 = c1;
      c1 = c;
    }
    b2 = b1;
    b2s = b1s;
    e2 = e1;
    b1 = b;
    b1s = Products::Of(b);
    e1 = e;
  }
  // p(z) = b[n] − x·b[n−1] + j·y·b[n−1], each with the errors of b and of these steps.
  TALPORE_INLINE Evaluation Finish() const {
    const double xb = x * b2, yb = y * b2, difference = b1 - xb;
    const double realError =
        SumError(b1, -xb) - Products::Error(xs, b2s, xb) + e1 - x * e2;
    const double imagError = Products::Error(ys, b2s, yb) + y * e2;
    const Point q{c1 - x * c2, y * c2};
    return {{difference + realError, yb + imagError}, {b2 - 2.0 * y * q.im, 2.0 * y * q.re},
            scale};
  }
};

template <class Products>
TALPORE_INLINE Evaluation Accurately(const CoeffArray& a, int n, Point z) {
  if (z.im == 0.0) {
    RealChain<Products> chain;
    chain.Start(z.re, a[0]);
    for (int i = 1; i <= n; ++i) chain.Step(a[i]);
    return chain.Finish();
  }
  PairChain<Products> chain;
  chain.Start(z);
  for (int k = 0; k <= n; ++k) chain.Step(a[k], k <= n - 2);
  return chain.Finish();
}

// Several points one after the other, each chain's state in registers: the chains do not
// wait on each other, so the processor overlaps them; for each point the very operations
// of Accurately.
template <class Products>
TALPORE_INLINE void ManyAccurately(const CoeffArray& a, int n, const Point* z, int count,
                                   Evaluation* e) {
  for (int j = 0; j < count; ++j) e[j] = Accurately<Products>(a, n, z[j]);
}

#ifdef TALPORE_FUSED_PRODUCTS
[[gnu::target("fma")]] Evaluation FusedAccurately(const CoeffArray& a, int n, Point z) {
  return Accurately<FusedProducts>(a, n, z);
}

[[gnu::target("fma")]] void FusedManyAccurately(const CoeffArray& a, int n, const Point* z,
                                                int count, Evaluation* e) {
  ManyAccurately<FusedProducts>(a, n, z, count, e);
}

bool HasFusedMultiplyAdd() {
  static const bool has = __builtin_cpu_supports("fma");
  return has;
}
#endif

}  // namespace

Evaluation EvaluateAccurately(const CoeffArray& a, int n, Point z) {
#ifdef TALPORE_FUSED_PRODUCTS
  if (HasFusedMultiplyAdd()) return FusedAccurately(a, n, z);
#endif
  return Accurately<SplitProducts>(a, n, z);
}

void EvaluateManyAccurately(const CoeffArray& a, int n, const Point* z, int count, Evaluation* e) {
  count = count < 0 ? 0 : (count > 10 ? 10 : count);
#ifdef TALPORE_FUSED_PRODUCTS
  if (HasFusedMultiplyAdd()) return FusedManyAccurately(a, n, z, count, e);
#endif
  ManyAccurately<SplitProducts>(a, n, z, count, e);
}

}  // namespace talpore::refinement
