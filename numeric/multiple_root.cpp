// z is an m-fold root of p when p^(j)(z) ≈ 0 for j < m; refined by z := z - q(z)/q'(z),
// q = p^(m-1).
#include "numeric/multiple_root.h"

#include <cmath>

#include "numeric/portable_math.h"

namespace talpore {

namespace {

// Newton's method on p^(m−1) converges quadratically from the mean of the copies, so a
// few steps suffice; the bound only stops an iteration that wanders.
constexpr int kMostSteps = 50;
// The copies of a multiple root lie within this of it, relative to its size.
constexpr double kLargestMove = 1e-2;
constexpr double kEpsilon = 2.220446049250313e-16;
// A step below about two units in the last place of z: the iteration has converged.
constexpr double kConvergedStep = 4e-16;

double Size(Complex z) { return portable::Hypot(z.re, z.im); }

ComplexPoly AbsoluteCoefficients(const ComplexPoly& p) {
  ComplexPoly a = p;
  for (int i = 0; i <= p.degree; ++i) a.coef[i] = {Size(p.coef[i]), 0.0};
  return a;
}

}  // namespace

bool IsMultipleRoot(const ComplexPoly& p, Complex z, int multiplicity) {
  if (multiplicity < 1 || multiplicity > p.degree) return false;
  ComplexPoly derivative = p;
  ComplexPoly absolute = AbsoluteCoefficients(p);
  const Complex size{Size(z), 0.0};
  const double allowance = kMultipleRootAllowancePerDegree * p.degree * kEpsilon;
  double factorial = 1.0;
  for (int j = 0; j < multiplicity; ++j) {
    if (j > 0) {
      derivative = PolyDerivative(derivative);
      absolute = PolyDerivative(absolute);
      factorial *= j;
    }
    const double value = Size(PolyEvaluate(derivative, z)) / factorial;
    const double scale = Size(PolyEvaluate(absolute, size)) / factorial;
    if (!std::isfinite(value) || value > allowance * scale) return false;
  }
  return true;
}

Complex RefineMultipleRoot(const ComplexPoly& p, Complex start, int multiplicity) {
  if (multiplicity < 2 || multiplicity > p.degree) return start;
  ComplexPoly lowered = p;
  for (int i = 1; i < multiplicity; ++i) lowered = PolyDerivative(lowered);
  const ComplexPoly slope = PolyDerivative(lowered);
  const double initial = Size(PolyEvaluate(lowered, start));
  Complex z = start;
  for (int step = 0; step < kMostSteps; ++step) {
    const Complex move = ComplexDiv(PolyEvaluate(lowered, z), PolyEvaluate(slope, z));
    if (!std::isfinite(move.re) || !std::isfinite(move.im)) return start;
    z = ComplexSub(z, move);
    if (Size(move) <= kConvergedStep * Size(z)) break;
  }
  const bool near = Size(ComplexSub(z, start)) <= kLargestMove * std::fmax(1.0, Size(start));
  const bool better = Size(PolyEvaluate(lowered, z)) <= initial;
  return (near && better) ? z : start;
}

}  // namespace talpore
