// z_i -= w_i / (1 - w_i·Σ_{j≠i} 1/(z_i - z_j)), w_i = p(z_i)/p'(z_i).
#include "numeric/aberth.h"

#include <cmath>
#include <numbers>

#include "numeric/portable_math.h"

namespace talpore {

namespace {

using Cx = std::complex<double>;
constexpr int kIterationBound = 500;

// Horner's scheme with c[k] the coefficient of z^k, the reverse of the order in TransferFunction.
Cx Evaluate(const PowerPolynomial& p, Cx z) {
  Cx v = 0.0;
  for (int k = p.degree; k >= 0; --k) v = v * z + p.c[k];
  return v;
}

}  // namespace

ComplexRootList AllRoots(const PowerPolynomial& raw) {
  ComplexRootList list;
  PowerPolynomial p = Trimmed(raw);
  // Roots at the origin are exact: strip them first.
  int low = 0;
  while (low < p.degree && p.c[low] == 0.0) ++low;
  for (int i = 0; i < low; ++i) list.roots[list.count++] = 0.0;
  // Shifting down divides by s^low: {0, 0, 6, 5, 1} becomes {6, 5, 1} of degree 2.
  for (int k = 0; k + low <= p.degree; ++k) p.c[k] = p.c[k + low];
  p.degree -= low;
  const int n = p.degree;
  if (n == 0) return list;
  const PowerPolynomial d = DerivativeOf(p);

  // Start on a circle of the geometric-mean root radius, turned off the real axis.
  const double radius = portable::Pow(std::fabs(p.c[0] / p.c[n]), 1.0 / n);
  std::array<Cx, kLargestPowerDegree> z{};
  for (int i = 0; i < n; ++i) z[i] = portable::Polar(radius, 2.0 * std::numbers::pi * i / n + 0.4);
  for (int iteration = 0; iteration < kIterationBound; ++iteration) {
    double largestChange = 0.0;
    for (int i = 0; i < n; ++i) {
      const Cx value = Evaluate(p, z[i]);
      if (value == 0.0) continue;
      const Cx w = portable::Divide(value, Evaluate(d, z[i]));
      Cx repulsion = 0.0;
      for (int j = 0; j < n; ++j) {
        if (j != i) repulsion += portable::Divide(1.0, z[i] - z[j]);
      }
      const Cx step = portable::Divide(w, 1.0 - w * repulsion);
      // A point whose step is infinite or NaN keeps its place for this sweep; a bad value would
      // otherwise spread to the other points, whose sums all use it.
      if (!std::isfinite(step.real()) || !std::isfinite(step.imag())) continue;
      // Changed in place, so the points after i already work with the new value in the same sweep.
      z[i] -= step;
      largestChange = std::max(largestChange, portable::Abs(step) / std::max(portable::Abs(z[i]), 1e-300));
    }
    // The change is measured relative to each root's size; if the iteration bound comes first, the
    // points are returned as they stand.
    if (largestChange < 1e-15) break;
  }
  for (int i = 0; i < n; ++i) list.roots[list.count++] = z[i];
  return list;
}

}  // namespace talpore
