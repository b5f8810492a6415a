// p(jw) = Σ a_2k (-w²)^k + j·w·Σ a_2k+1 (-w²)^k, Horner's rule in -w² for each sum.
#include "frequency/exact_response.h"

#include <cmath>
#include <numbers>

#include "frequency/frequency_response.h"
#include "numeric/portable_math.h"

namespace talpore {
namespace {

constexpr Real kDecibelsPerNeper = 20 / std::numbers::ln10;

// 2pi when the screens' window angle of re + j·im is atan2 + 2pi (third quadrant),
// else 0; signed zeros count as +0, as the screens' tests on re and im do.
Real WindowOffset(Real re, Real im) { return (re < 0 && im < 0) ? 2 * std::numbers::pi : 0.0; }

// atan2 of a complex number with its signed zeros made +0, from one arctangent of the
// ratio and the quadrant: half the cost of atan2, and within an ulp of it.
Real PrincipalAngle(Real re, Real im) {
  im += 0.0;
  if (re > 0) return portable::Atan(im / re);
  if (re < 0) return portable::Atan(im / re) + (im >= 0 ? std::numbers::pi : -std::numbers::pi);
  if (im > 0) return std::numbers::pi / 2;
  if (im < 0) return -std::numbers::pi / 2;
  return 0;
}

// angle(n) - angle(d) for atan2 angles, from the one angle of n·conj(d): the difference of
// two angles in (-pi, pi] lies in (-2pi, 2pi), and it leaves (-pi, pi] only when n and d
// lie in opposite half-planes.
Real AngleDifference(const Complex& n, const Complex& d) {
  const Real re = n.re * d.re + n.im * d.im;
  const Real im = n.im * d.re - n.re * d.im;
  const Real psi = PrincipalAngle(re, im);
  const bool nUpper = n.im + 0.0 >= 0;
  const bool dUpper = d.im + 0.0 >= 0;
  if (nUpper && !dUpper && psi < 0) return psi + 2 * std::numbers::pi;
  if (!nUpper && dUpper && psi > 0) return psi - 2 * std::numbers::pi;
  // Both in the closed upper half-plane the difference reaches -pi, where psi says pi:
  // n on the positive real axis, d on the negative one.
  if (psi == std::numbers::pi && n.im == 0 && n.re > 0) return -psi;
  return psi;
}

// |N|²·(1/|D|²) is |G|² when both squares are in range.
Real MagnitudeDb(Real nSquared, Real dSquared, Real inverse, const Complex& n, const Complex& d) {
  if (nSquared > 0 && dSquared > 0 && std::isfinite(nSquared) && std::isfinite(dSquared) &&
      std::isfinite(inverse))
    return kDecibelsPerNeper / 2 * portable::Log(nSquared * inverse);
  // Squares out of range: the moduli themselves still are.
  return kDecibelsPerNeper * (portable::Log(portable::Hypot(n.re, n.im)) - portable::Log(portable::Hypot(d.re, d.im)));
}

inline Complex OnImaginaryAxis(const CoeffArray& c, int degree, Real pulsation) {
  const Real x = -pulsation * pulsation;
  // c[i] belongs to s^(degree - i): the even powers sit at every other index from
  // degree % 2, the odd ones from the other; two independent chains.
  const int firstEven = degree % 2;
  Real even = 0, odd = 0;
  for (int i = firstEven; i <= degree; i += 2) even = even * x + c[i];
  for (int i = 1 - firstEven; i <= degree; i += 2) odd = odd * x + c[i];
  return {even, odd * pulsation};
}

// G(jw) = n/d into its point, written in place so that a table is filled without a copy
// of each point.
void Evaluate(const Complex& n, const Complex& d, Real pulsation, ExactFrequencyPoint& point) {
  point.pulsation = pulsation;
  const Real nSquared = n.re * n.re + n.im * n.im;
  const Real dSquared = d.re * d.re + d.im * d.im;
  const Real inverse = 1 / dSquared;
  if (n.re == 0 && n.im == 0) {
    point.magnitudeDb.reset();
    point.phase = -WindowAngle(d.re, d.im);
  } else {
    point.magnitudeDb = MagnitudeDb(nSquared, dSquared, inverse, n, d);
    point.phase = AngleDifference(n, d) + WindowOffset(n.re, n.im) - WindowOffset(d.re, d.im);
  }
  point.value = {(n.re * d.re + n.im * d.im) * inverse, (n.im * d.re - n.re * d.im) * inverse};
}

}  // namespace

Complex EvaluateOnImaginaryAxis(const CoeffArray& c, int degree, Real pulsation) {
  return OnImaginaryAxis(c, degree, pulsation);
}

ExactFrequencyPoint EvaluateExactly(const TransferFunction& g, Real pulsation) {
  ExactFrequencyPoint point;
  Evaluate(OnImaginaryAxis(g.num, g.numDegree, pulsation),
           OnImaginaryAxis(g.den, g.denDegree, pulsation), pulsation, point);
  return point;
}

std::vector<ExactFrequencyPoint> EvaluateExactly(const TransferFunction& g,
                                                 const FrequencyGrid& grid) {
  // N and D at every point first: the Horner chains of one point wait on each other, those
  // of different points do not, so they overlap when no call to the logarithm or the
  // arctangent stands between them.
  const int count = grid.pointCount;
  std::vector<Complex> n(count), d(count);
  for (int i = 0; i < count; ++i) {
    n[i] = OnImaginaryAxis(g.num, g.numDegree, grid.pulsation[i + 1]);
    d[i] = OnImaginaryAxis(g.den, g.denDegree, grid.pulsation[i + 1]);
  }
  std::vector<ExactFrequencyPoint> points(count);
  for (int i = 0; i < count; ++i) Evaluate(n[i], d[i], grid.pulsation[i + 1], points[i]);
  return points;
}

}  // namespace talpore
