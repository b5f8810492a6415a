// z_i -= r_i / (1 − r_i·Σ_{j≠i} 1/(z_i − z_j)), r_i = p(z_i)/p'(z_i), from starts on the
// radii of the upper convex hull of the points (k, log|a_k|).
#include "numeric/spread_roots.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <complex>
#include <limits>
#include <numbers>

#include "numeric/portable_math.h"

namespace talpore {

namespace {

using Cx = std::complex<double>;
constexpr double kEpsilon = std::numeric_limits<double>::epsilon();
// Every root converges in a few dozen steps from its circle; the bound only ends the
// iteration where two roots are rounding apart and keep trading places.
constexpr int kMostIterations = 300;
// A step this small, relative to the root, is at the rounding level.
constexpr double kConvergedStep = 4.0 * kEpsilon;

// p(z)/p'(z) for p(z) = Σ a_i z^(n−i). Beyond the unit circle it is taken on the reversed
// polynomial in w = 1/z, so no power of z overflows: p/p' = z / (n − w·q'(w)/q(w)),
// q(w) = Σ a_i w^i.
Cx NewtonRatio(const CoeffArray& a, int n, Cx z) {
  if (portable::Abs(z) <= 1.0) {
    Cx value = a[0], slope = 0.0;
    for (int i = 1; i <= n; ++i) {
      slope = slope * z + value;
      value = value * z + a[i];
    }
    return value == 0.0 ? Cx(0.0) : portable::Divide(value, slope);
  }
  const Cx w = portable::Divide(1.0, z);
  Cx value = a[n], slope = 0.0;
  for (int i = n - 1; i >= 0; --i) {
    slope = slope * w + value;
    value = value * w + a[i];
  }
  if (value == 0.0) return 0.0;
  return portable::Divide(z, double(n) - w * portable::Divide(slope, value));
}

// Starts: for each edge of the upper hull of (k, log|a_k|), k the power, as many points as
// the edge is long, on the circle of radius (|a_k1|/|a_k2|)^(1/(k2−k1)).
void Starts(const CoeffArray& a, int n, std::array<Cx, 11>& z) {
  std::array<int, 11> hull{};
  std::array<double, 11> height{};
  int size = 0;
  for (int k = 0; k <= n; ++k) {
    const double c = a[n - k];
    if (c == 0.0) continue;
    const double h = portable::Log(std::fabs(c));
    // Drops the last vertex while it lies on or below the line to the new point.
    while (size >= 2 && (height[size - 1] - height[size - 2]) * (k - hull[size - 2]) <=
                            (h - height[size - 2]) * (hull[size - 1] - hull[size - 2]))
      --size;
    hull[size] = k;
    height[size++] = h;
  }
  int next = 0;
  for (int e = 0; e + 1 < size; ++e) {
    const int m = hull[e + 1] - hull[e];
    const double radius = portable::Exp((height[e] - height[e + 1]) / m);
    for (int j = 0; j < m; ++j) {
      const double angle = 2.0 * std::numbers::pi * (double(j) / m + double(hull[e]) / n) + 0.4;
      z[next++] = portable::Polar(radius, angle);
    }
  }
}

}  // namespace

double WorstBackwardError(const CoeffArray& a, int n, const RootSet& roots) {
  // As many zeros as p has at the origin are exact; the other roots are taken on p with
  // those divided out, where a 0 is no root.
  int exactZeros = 0;
  while (exactZeros < n && a[n - exactZeros] == 0.0) ++exactZeros;
  const int m = n - exactZeros;
  double worst = 0.0;
  for (int i = 1; i <= n; ++i) {
    const Cx z{roots.re[i], roots.im[i]};
    if (!std::isfinite(z.real()) || !std::isfinite(z.imag()))
      return std::numeric_limits<double>::infinity();
    if (z == 0.0 && exactZeros > 0) {
      --exactZeros;
      continue;
    }
    const bool inside = portable::Abs(z) <= 1.0;
    const Cx x = inside ? z : portable::Divide(1.0, z);
    const double size = portable::Abs(x);
    Cx value = 0.0;
    double scale = 0.0;
    for (int k = 0; k <= m; ++k) {
      const double c = inside ? a[k] : a[m - k];
      value = value * x + c;
      scale = scale * size + std::fabs(c);
    }
    if (scale > 0.0) worst = std::fmax(worst, portable::Abs(value) / scale / kEpsilon);
  }
  return worst;
}

bool StoreSpreadRoots(const CoeffArray& coefficients, int n, RootSet& roots) {
  int next = 1;
  for (; next <= n && coefficients[n - next + 1] == 0.0; ++next)
    roots.re[next] = roots.im[next] = 0.0;
  const int m = n - next + 1;
  if (m == 0) return true;
  // Brought near 1 by a power of two, exactly, so the sums stay in range.
  CoeffArray a{};
  double largest = 0.0;
  for (int i = 0; i <= m; ++i) largest = std::fmax(largest, std::fabs(coefficients[i]));
  const int exponent = std::ilogb(largest);
  for (int i = 0; i <= m; ++i) a[i] = std::ldexp(coefficients[i], -exponent);

  std::array<Cx, 11> z{};
  Starts(a, m, z);
  std::array<bool, 11> done{};
  for (int iteration = 0; iteration < kMostIterations; ++iteration) {
    bool all = true;
    for (int i = 0; i < m; ++i) {
      if (done[i]) continue;
      const Cx ratio = NewtonRatio(a, m, z[i]);
      Cx repulsion = 0.0;
      for (int j = 0; j < m; ++j)
        if (j != i) repulsion += portable::Divide(1.0, z[i] - z[j]);
      const Cx step = portable::Divide(ratio, 1.0 - ratio * repulsion);
      if (!std::isfinite(step.real()) || !std::isfinite(step.imag())) {
        done[i] = true;
        continue;
      }
      z[i] -= step;
      done[i] = portable::Abs(step) <= kConvergedStep * portable::Abs(z[i]);
      all = all && done[i];
    }
    if (all) break;
  }

  // The paired layout. A root above the axis pairs with the unpaired one below it nearest
  // its conjugate, if that is nearer than the axis; the iteration gives the two only to
  // its accuracy, so the pair takes their mean. Roots left unpaired are real.
  std::array<bool, 11> paired{};
  for (int i = 0; i < m; ++i)
    if (!std::isfinite(z[i].real()) || !std::isfinite(z[i].imag())) return false;
  for (int i = 0; i < m; ++i) {
    if (paired[i] || !(z[i].imag() > 0.0)) continue;
    int partner = -1;
    double nearest = z[i].imag();
    for (int j = 0; j < m; ++j) {
      if (paired[j] || !(z[j].imag() < 0.0)) continue;
      const double d = portable::Abs(z[j] - std::conj(z[i]));
      if (d < nearest) {
        nearest = d;
        partner = j;
      }
    }
    if (partner < 0) continue;
    paired[i] = paired[partner] = true;
    const Cx mean = 0.5 * (z[i] + std::conj(z[partner]));
    roots.re[next] = roots.re[next + 1] = mean.real();
    roots.im[next] = mean.imag();
    roots.im[next + 1] = -mean.imag();
    next += 2;
  }
  for (int i = 0; i < m; ++i) {
    if (paired[i]) continue;
    roots.re[next] = z[i].real();
    roots.im[next++] = 0.0;
  }
  return true;
}

}  // namespace talpore
