#pragma once
// A real polynomial and its derivative at a point, with the scale of the rounding of
// that evaluation: what the refinement of roots measures everything by.
#include <cmath>

#include "numeric/types.h"

namespace talpore::refinement {

struct Point {
  double re, im;
};

inline double SquaredSize(Point z) { return z.re * z.re + z.im * z.im; }
inline double SquaredDistance(Point a, Point b) { return SquaredSize({a.re - b.re, a.im - b.im}); }

// p(z), p'(z), and the same sum as p(z) taken with absolute values, Σ|a_i|·|z|^(n−i): the
// scale of p's rounding at z (a chain of its own beside Horner's, so it costs no time).
struct Evaluation {
  Point value{0.0, 0.0}, slope{0.0, 0.0};
  double scale = 0.0;
};

inline Evaluation EvaluateReal(const CoeffArray& a, int n, double x) {
  double value = a[0], slope = 0.0, scale = std::fabs(a[0]);
  const double size = std::fabs(x);
  for (int i = 1; i <= n; ++i) {
    slope = slope * x + value;
    value = value * x + a[i];
    scale = scale * size + std::fabs(a[i]);
  }
  return {{value, 0.0}, {slope, 0.0}, scale};
}

// At z = σ + jω, by division by the real factor (s − z)(s − z̄) = s² − u·s − v:
// p = q·(s² − u·s − v) + b[n−1]·(s − u) + b[n], so p(z) = b[n−1]·(z − u) + b[n] with
// z − u = −σ + jω; and p'(z) = q(z)·2jω + b[n−1], q(z) by the same division of q.
// Half the work of Horner's scheme in complex arithmetic.
inline Evaluation Evaluate(const CoeffArray& a, int n, Point z) {
  if (z.im == 0.0) return EvaluateReal(a, n, z.re);
  const double u = 2.0 * z.re, v = -SquaredSize(z);
  double b1 = 0.0, b2 = 0.0;  // b[k−1], b[k−2]
  double c1 = 0.0, c2 = 0.0;  // the same for the division of q
  const double size = std::sqrt(-v);
  double scale = 0.0;
  for (int k = 0; k <= n; ++k) {
    scale = scale * size + std::fabs(a[k]);
    const double b = a[k] + u * b1 + v * b2;
    if (k <= n - 2) {
      const double c = b + u * c1 + v * c2;
      c2 = c1;
      c1 = c;
    }
    b2 = b1;
    b1 = b;
  }
  // Now b1 = b[n], b2 = b[n−1], c1 = c[n−2], c2 = c[n−3].
  const Point q{c1 - z.re * c2, z.im * c2};
  Evaluation e;
  e.value = {b1 - z.re * b2, z.im * b2};
  e.slope = {b2 - 2.0 * z.im * q.im, 2.0 * z.im * q.re};
  e.scale = scale;
  return e;
}

// The Newton step p(z)/p'(z).
inline Point NewtonStep(const Evaluation& e) {
  const double slope2 = SquaredSize(e.slope);
  return {(e.value.re * e.slope.re + e.value.im * e.slope.im) / slope2,
          (e.value.im * e.slope.re - e.value.re * e.slope.im) / slope2};
}

}  // namespace talpore::refinement
