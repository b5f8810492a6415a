// N·conj D = R(x) + jw·I(x) and |D|² = Q(x) on s = jw, x = w²: L = (R + jw·I)/Q crosses the
// real axis where w·I changes sign, left of -1 where R + Q < 0. A crossing downwards turns
// L counterclockwise about -1; those at w and -w (the mirror image, traced backwards) count
// alike, and the curve through w = 0 and through w = ∞ once each.
#include "frequency/axis_crossings.h"

#include <cmath>
#include <limits>

#include "numeric/real_roots.h"

namespace talpore {
namespace {

// R + Q within this fraction of the size of its terms: L at -1 to rounding.
constexpr double kAtMinusOne = 1e-9;
constexpr double kEpsilon = std::numeric_limits<double>::epsilon();

int SignOf(double v) { return (v > 0.0) - (v < 0.0); }

// a·b + sign·x·c·d, with the sizes of its terms.
SizedPolynomial Combine(const PowerPolynomial& a, const PowerPolynomial& b,
                        const PowerPolynomial& c, const PowerPolynomial& d, double sign,
                        bool timesX) {
  return SumOfProducts(WithMagnitudes(a), WithMagnitudes(b), WithMagnitudes(c), WithMagnitudes(d),
                       sign, timesX);
}

// The sign of R + Q at x, or 0 when it is at -1 to rounding.
int SideOfMinusOne(const SizedPolynomial& gap, double x) {
  const double value = EvaluatePower(gap.value, x);
  if (std::fabs(value) <= kAtMinusOne * EvaluatePower(gap.size, x)) return 0;
  return SignOf(value);
}

}  // namespace

LoopOnAxis MakeLoopOnAxis(const TransferFunction& plant, double gain) {
  LoopOnAxis l;
  l.n = SplitOnImaginaryAxis(plant.num, plant.numDegree, gain);
  l.d = SplitOnImaginaryAxis(plant.den, plant.denDegree);
  l.real = Combine(l.n.even, l.d.even, l.n.odd, l.d.odd, 1.0, true);
  l.imaginary = Combine(l.n.odd, l.d.even, l.n.even, l.d.odd, -1.0, false);
  l.numSquare = SquareOnAxis(l.n);
  l.denSquare = SquareOnAxis(l.d);
  l.closedSquare = SquareOnAxis({Add(l.d.even, l.n.even), Add(l.d.odd, l.n.odd)});
  return l;
}

PhaseCrossingRoots FindPhaseCrossingRoots(const TransferFunction& plant, double gain) {
  return FindPhaseCrossingRoots(MakeLoopOnAxis(plant, gain));
}

PhaseCrossingRoots FindPhaseCrossingRoots(const LoopOnAxis& loop) {
  const SizedPolynomial& imaginary = loop.imaginary;
  PhaseCrossingRoots crossings;
  if (!IsFinitePolynomial(imaginary.size) || IsZeroPolynomial(imaginary.value, imaginary.size))
    return crossings;
  crossings.known = true;
  crossings.imaginary = Trimmed(imaginary.value, imaginary.size);
  crossings.size = imaginary.size;
  crossings.roots = RealRootsBetween(crossings.imaginary, 0.0, RootBound(crossings.imaginary));
  return crossings;
}

std::optional<int> CountCrossingEncirclements(const TransferFunction& plant, double gain) {
  const LoopOnAxis loop = MakeLoopOnAxis(plant, gain);
  return CountCrossingEncirclements(plant, gain, loop, FindPhaseCrossingRoots(loop));
}

std::optional<int> CountCrossingEncirclements(const TransferFunction& plant, double gain,
                                              const LoopOnAxis& loop,
                                              const PhaseCrossingRoots& crossings) {
  if (plant.numDegree > plant.denDegree || !crossings.known) return std::nullopt;
  const SizedPolynomial& real = loop.real;
  const SizedPolynomial& square = loop.denSquare;
  const SizedPolynomial gap{Add(real.value, square.value), Add(real.size, square.size)};
  if (!IsFinitePolynomial(gap.size)) return std::nullopt;
  const PowerPolynomial& im = crossings.imaginary;
  const RealRootList& roots = crossings.roots;
  // Counterclockwise turns about -1: a crossing at w > 0 counts twice, with its mirror image.
  int winding = 0;
  // The sign of I right of each root: that of I at infinity, flipped by each root beyond.
  int signAfter = SignOf(im.c[im.degree]);
  for (int i = roots.count - 1; i >= 0; --i) {
    const int side = SideOfMinusOne(gap, roots.roots[i]);
    if (side == 0) return std::nullopt;
    if (!roots.signChange[i]) {
      if (side < 0) return std::nullopt;  // touches the real axis left of -1
      continue;
    }
    if (side < 0) winding += 2 * -signAfter;
    signAfter = -signAfter;
  }
  // w = 0: L(0) is real; Im L has the sign of I(0) just above w = 0, the opposite below.
  const int sideAtZero = SideOfMinusOne(gap, 0.0);
  if (sideAtZero == 0) return std::nullopt;
  if (sideAtZero < 0) {
    if (std::fabs(im.c[0]) <= 64.0 * kEpsilon * crossings.size.c[0]) return std::nullopt;
    winding += -SignOf(im.c[0]);
  }
  // w = ∞, where L has a nonzero limit only with deg N = deg D: Im L has the sign of I's
  // leading coefficient towards +∞, the opposite from -∞.
  if (plant.numDegree == plant.denDegree) {
    const double limit = gain * plant.num[0] / plant.den[0];
    if (!std::isfinite(limit) || std::fabs(limit + 1.0) <= kAtMinusOne * (std::fabs(limit) + 1.0))
      return std::nullopt;
    if (limit < -1.0) winding += SignOf(im.c[im.degree]);
  }
  return -winding;
}

}  // namespace talpore
