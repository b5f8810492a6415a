// p(x) = 0 on (lo, hi): monotone pieces between the roots of p', bisected.
#include "numeric/real_roots.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace talpore {

namespace {

constexpr double kEpsilon = std::numeric_limits<double>::epsilon();
// Enough halvings to reach neighbouring reals from any finite interval.
constexpr int kBisectionSteps = 2200;

// Sum of |c_k|·|x|^k: the size of the terms p(x) adds, so rounding can be told apart.
double TermScale(const PowerPolynomial& p, double x) {
  double s = 0.0;
  for (int k = p.degree; k >= 0; --k) s = s * std::fabs(x) + std::fabs(p.c[k]);
  return s;
}

bool NearlyZeroAt(const PowerPolynomial& p, double x) {
  return std::fabs(EvaluatePower(p, x)) <= 32.0 * (p.degree + 1) * kEpsilon * TermScale(p, x);
}

int SignOf(double v) { return (v > 0.0) - (v < 0.0); }

// A root of a monotone p on [a, b] where p(a), p(b) have opposite signs. Each halving
// waits on the evaluation before it, so two are taken per evaluation pass: p at the
// midpoint and at both midpoints the next halving may take (the same sum a + (b − a)/2
// from either half), the three chains side by side. The points, signs and result are
// those of halving one at a time.
double Bisect(const PowerPolynomial& p, double a, double b, int signA) {
  for (int i = 0; i < kBisectionSteps;) {
    const double mid = a + (b - a) / 2.0;
    const double left = a + (mid - a) / 2.0, right = mid + (b - mid) / 2.0;
    double atMid = 0.0, atLeft = 0.0, atRight = 0.0;  // EvaluatePower at each
    for (int k = p.degree; k >= 0; --k) {
      atMid = atMid * mid + p.c[k];
      atLeft = atLeft * left + p.c[k];
      atRight = atRight * right + p.c[k];
    }
    if (mid <= a || mid >= b) break;
    ++i;
    const int s = SignOf(atMid);
    if (s == 0) return mid;
    const bool toRight = s == signA;
    (toRight ? a : b) = mid;
    const double next = toRight ? right : left;
    if (i >= kBisectionSteps || next <= a || next >= b) break;
    ++i;
    const int t = SignOf(toRight ? atRight : atLeft);
    if (t == 0) return next;
    (t == signA ? a : b) = next;
  }
  // The end nearer the root in value.
  return std::fabs(EvaluatePower(p, a)) <= std::fabs(EvaluatePower(p, b)) ? a : b;
}

void Append(RealRootList& list, double x, bool signChange) {
  if (list.count > 0) {
    const double last = list.roots[list.count - 1];
    if (std::fabs(x - last) <= 4.0 * kEpsilon * std::max(std::fabs(x), std::fabs(last))) {
      list.signChange[list.count - 1] = list.signChange[list.count - 1] || signChange;
      return;
    }
  }
  if (list.count < kLargestPowerDegree) {
    list.roots[list.count] = x;
    list.signChange[list.count] = signChange;
    ++list.count;
  }
}

}  // namespace

double EvaluatePower(const PowerPolynomial& p, double x) {
  double v = 0.0;
  for (int k = p.degree; k >= 0; --k) v = v * x + p.c[k];
  return v;
}

PowerPolynomial DerivativeOf(const PowerPolynomial& p) {
  PowerPolynomial d;
  d.degree = std::max(p.degree - 1, 0);
  for (int k = 1; k <= p.degree; ++k) d.c[k - 1] = k * p.c[k];
  return d;
}

PowerPolynomial Add(const PowerPolynomial& a, const PowerPolynomial& b, double bScale) {
  PowerPolynomial s;
  s.degree = std::max(a.degree, b.degree);
  for (int k = 0; k <= s.degree; ++k) {
    s.c[k] = (k <= a.degree ? a.c[k] : 0.0) + bScale * (k <= b.degree ? b.c[k] : 0.0);
  }
  return s;
}

PowerPolynomial Multiply(const PowerPolynomial& a, const PowerPolynomial& b) {
  PowerPolynomial m;
  m.degree = std::min(a.degree + b.degree, kLargestPowerDegree);
  for (int i = 0; i <= a.degree; ++i) {
    for (int j = 0; j <= b.degree && i + j <= kLargestPowerDegree; ++j) {
      m.c[i + j] += a.c[i] * b.c[j];
    }
  }
  return m;
}

PowerPolynomial Trimmed(const PowerPolynomial& p) {
  PowerPolynomial t = p;
  while (t.degree > 0 && t.c[t.degree] == 0.0) --t.degree;
  return t;
}

namespace {

bool IsRounding(double c, const PowerPolynomial& size, int k) {
  return std::fabs(c) <= 64.0 * kEpsilon * (k <= size.degree ? size.c[k] : 0.0);
}

}  // namespace

PowerPolynomial Trimmed(const PowerPolynomial& p, const PowerPolynomial& size) {
  PowerPolynomial t = p;
  while (t.degree > 0 && IsRounding(t.c[t.degree], size, t.degree)) {
    t.c[t.degree] = 0.0;
    --t.degree;
  }
  return Trimmed(t);
}

bool IsFinitePolynomial(const PowerPolynomial& p) {
  for (int k = 0; k <= p.degree; ++k) {
    if (!std::isfinite(p.c[k])) return false;
  }
  return true;
}

bool IsZeroPolynomial(const PowerPolynomial& p, const PowerPolynomial& size) {
  for (int k = 0; k <= p.degree; ++k) {
    if (!IsRounding(p.c[k], size, k)) return false;
  }
  return true;
}

AxisParts SplitOnImaginaryAxis(const CoeffArray& coefficients, int degree, double scale) {
  AxisParts parts;
  parts.even.degree = degree / 2;
  parts.odd.degree = degree >= 1 ? (degree - 1) / 2 : 0;
  // (jw)^p = (-1)^(p/2)·w^p for even p, jw·(-1)^((p-1)/2)·w^(p-1) for odd p.
  for (int p = 0; p <= degree; ++p) {
    const double a = scale * coefficients[degree - p];
    const int k = p / 2;
    const double sign = (k % 2 == 0) ? 1.0 : -1.0;
    if (p % 2 == 0) {
      parts.even.c[k] = sign * a;
    } else {
      parts.odd.c[k] = sign * a;
    }
  }
  return parts;
}

PowerPolynomial Magnitudes(const PowerPolynomial& p) {
  PowerPolynomial m = p;
  for (int k = 0; k <= m.degree; ++k) m.c[k] = std::fabs(m.c[k]);
  return m;
}

double RootBound(const PowerPolynomial& p) {
  const PowerPolynomial t = Trimmed(p);
  if (t.degree == 0) return 0.0;
  double ratio = 0.0;
  for (int k = 0; k < t.degree; ++k) ratio = std::max(ratio, std::fabs(t.c[k] / t.c[t.degree]));
  // Beyond 2^53 the 1 is lost and the bound would be the largest root itself, which the open
  // intervals of the search leave out: a few units of the last place more keep it inside.
  return (1.0 + ratio) * (1.0 + 8.0 * std::numeric_limits<double>::epsilon());
}

RealRootList RealRootsBetween(const PowerPolynomial& raw, double lo, double hi) {
  RealRootList list;
  const PowerPolynomial p = Trimmed(raw);
  if (!(lo < hi) || p.degree == 0) return list;
  // Cut points: lo, the roots of p' inside, hi.
  std::array<double, kLargestPowerDegree + 2> cuts{};
  int cutCount = 0;
  cuts[cutCount++] = lo;
  if (p.degree >= 2) {
    const RealRootList critical = RealRootsBetween(DerivativeOf(p), lo, hi);
    for (int i = 0; i < critical.count; ++i) cuts[cutCount++] = critical.roots[i];
  }
  cuts[cutCount++] = hi;
  for (int i = 0; i + 1 < cutCount; ++i) {
    const double a = cuts[i], b = cuts[i + 1];
    const bool interiorA = i > 0;
    if (interiorA && NearlyZeroAt(p, a)) {
      const double before = EvaluatePower(p, std::max(lo, a - (a - cuts[i - 1]) / 2.0));
      const double after = EvaluatePower(p, a + (b - a) / 2.0);
      Append(list, a, SignOf(before) * SignOf(after) < 0);
      continue;
    }
    const double va = EvaluatePower(p, a), vb = EvaluatePower(p, b);
    const int sa = SignOf(va), sb = SignOf(vb);
    if (sa == 0 && interiorA) {
      Append(list, a, true);
    } else if (sa != 0 && sb != 0 && sa != sb) {
      Append(list, Bisect(p, a, b, sa), true);
    }
  }
  return list;
}

}  // namespace talpore
