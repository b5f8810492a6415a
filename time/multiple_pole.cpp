// p := p - D^(m-1)(p) / D^(m)(p) until the step vanishes.
#include "time/multiple_pole.h"

#include <cmath>

namespace talpore {

namespace {

constexpr int kMostSteps = 50;
// The copies of a multiple root lie within this of it, relative to its size.
constexpr double kLargestMove = 1e-2;

double Size(Complex z) { return std::hypot(z.re, z.im); }

}  // namespace

Complex RefineMultiplePole(const ComplexPoly& den, Complex pole, int multiplicity) {
  if (multiplicity < 2 || multiplicity > den.degree) return pole;
  ComplexPoly lowered = den;
  for (int i = 1; i < multiplicity; ++i) lowered = PolyDerivative(lowered);
  const ComplexPoly slope = PolyDerivative(lowered);
  const double start = Size(PolyEvaluate(lowered, pole));
  Complex z = pole;
  for (int step = 0; step < kMostSteps; ++step) {
    const Complex move = ComplexDiv(PolyEvaluate(lowered, z), PolyEvaluate(slope, z));
    if (!std::isfinite(move.re) || !std::isfinite(move.im)) return pole;
    z = ComplexSub(z, move);
    if (Size(move) <= 4e-16 * Size(z)) break;
  }
  const bool near = Size(ComplexSub(z, pole)) <= kLargestMove * std::fmax(1.0, Size(pole));
  const bool better = Size(PolyEvaluate(lowered, z)) <= start;
  return (near && better) ? z : pole;
}

}  // namespace talpore
