// p(jw) = Σ a_2k (-w²)^k + j·w·Σ a_2k+1 (-w²)^k, Horner's rule in -w² for each sum; the
// points of a grid in blocks, each step over a whole block before the next.
#include "frequency/exact_response.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <numbers>

#include "frequency/frequency_response.h"
#include "numeric/portable_math.h"

namespace talpore {
namespace {

constexpr Real kDecibelsPerNeper = 20 / std::numbers::ln10;
constexpr Real kTwoPi = 2 * std::numbers::pi;
constexpr Real kLargest = std::numeric_limits<Real>::max();
// Points evaluated step by step together: many independent chains for the processor to
// overlap, and little stack.
constexpr int kBlock = 64;

Complex OnImaginaryAxis(const CoeffArray& c, int degree, Real pulsation) {
  const Real x = -pulsation * pulsation;
  // c[i] belongs to s^(degree - i): the even powers sit at every other index from
  // degree % 2, the odd ones from the other; two independent chains.
  const int firstEven = degree % 2;
  Real even = 0, odd = 0;
  for (int i = firstEven; i <= degree; i += 2) even = even * x + c[i];
  for (int i = 1 - firstEven; i <= degree; i += 2) odd = odd * x + c[i];
  return {even, odd * pulsation};
}

// A polynomial's even and odd parts as one chain of lanes, lane 0 the even part and lane 1
// the odd one, the shorter started by zeros: 0·x + 0 = 0, so each lane takes the steps of
// its own chain above.
struct PairedChains {
  std::array<portable::Doubles, 6> steps;
  int count = 0;
};

PairedChains PairChains(const CoeffArray& c, int degree) {
  const int firstEven = degree % 2, firstOdd = 1 - firstEven;
  const int evenCount = (degree - firstEven) / 2 + 1;
  const int oddCount = degree >= firstOdd ? (degree - firstOdd) / 2 + 1 : 0;
  PairedChains p;
  p.count = std::max(evenCount, oddCount);
  for (int s = 0; s < p.count; ++s) {
    const int even = s - (p.count - evenCount), odd = s - (p.count - oddCount);
    p.steps[s] = portable::Doubles{even >= 0 ? c[firstEven + 2 * even] : 0.0,
                                   odd >= 0 ? c[firstOdd + 2 * odd] : 0.0};
  }
  return p;
}

// The chains at pulsation[0..count), with the chain's length fixed so that its steps unroll:
// two points at a time in lanes, each part with its own chain, then one by one with the
// parts in lanes; the same steps for every part.
template <int Steps>
void OnImaginaryAxis(const PairedChains& p, const Real* pulsation, int count, Real* re, Real* im) {
  using portable::Doubles;
  int k = 0;
  for (; k + portable::kLanes <= count; k += portable::kLanes) {
    Doubles w;
    std::memcpy(&w, pulsation + k, sizeof w);
    const Doubles x = -w * w;
    Doubles even = {0.0, 0.0}, odd = {0.0, 0.0};
    for (int s = 0; s < Steps; ++s) {
      even = even * x + p.steps[s][0];
      odd = odd * x + p.steps[s][1];
    }
    odd *= w;
    std::memcpy(re + k, &even, sizeof even);
    std::memcpy(im + k, &odd, sizeof odd);
  }
  for (; k < count; ++k) {
    const Real x = -pulsation[k] * pulsation[k];
    portable::Doubles v = {0.0, 0.0};
    for (int s = 0; s < Steps; ++s) v = v * x + p.steps[s];
    re[k] = v[0];
    im[k] = v[1] * pulsation[k];
  }
}

void OnImaginaryAxis(const PairedChains& p, const Real* pulsation, int count, Real* re, Real* im) {
  switch (p.count) {
    case 1: return OnImaginaryAxis<1>(p, pulsation, count, re, im);
    case 2: return OnImaginaryAxis<2>(p, pulsation, count, re, im);
    case 3: return OnImaginaryAxis<3>(p, pulsation, count, re, im);
    case 4: return OnImaginaryAxis<4>(p, pulsation, count, re, im);
    case 5: return OnImaginaryAxis<5>(p, pulsation, count, re, im);
    default: return OnImaginaryAxis<6>(p, pulsation, count, re, im);
  }
}

// 2pi when the screens' window angle of re + j·im is atan2 + 2pi (third quadrant),
// else 0; signed zeros count as +0, as the screens' tests on re and im do.
Real WindowOffset(Real re, Real im) { return (re < 0 && im < 0) ? kTwoPi : 0.0; }

// atan2 of a complex number with its signed zeros made +0, from `arcTangent`, the arc
// tangent of im'/re (im' = im + 0), and the quadrant: half the cost of atan2, and within an
// ulp of it.
Real PrincipalAngle(Real re, Real im, Real arcTangent) {
  im += 0.0;
  if (re > 0) return arcTangent;
  if (re < 0) return arcTangent + (im >= 0 ? std::numbers::pi : -std::numbers::pi);
  if (im > 0) return std::numbers::pi / 2;
  if (im < 0) return -std::numbers::pi / 2;
  return 0;
}

// angle(n) - angle(d) for atan2 angles, from the one angle psi of n·conj(d): the
// difference of two angles in (-pi, pi] lies in (-2pi, 2pi), and it leaves (-pi, pi] only
// when n and d lie in opposite half-planes.
Real AngleDifference(const Complex& n, const Complex& d, Real psi) {
  const bool nUpper = n.im >= 0, dUpper = d.im >= 0;
  if (nUpper && !dUpper && psi < 0) return psi + kTwoPi;
  if (!nUpper && dUpper && psi > 0) return psi - kTwoPi;
  // Both in the closed upper half-plane the difference reaches -pi, where psi says pi:
  // n on the positive real axis, d on the negative one.
  if (psi == std::numbers::pi && n.im == 0 && n.re > 0) return -psi;
  return psi;
}

// Squares out of range: the moduli themselves still are.
Real DecibelsOfModuli(const Complex& n, const Complex& d) {
  return kDecibelsPerNeper *
         (portable::Log(portable::Hypot(n.re, n.im)) - portable::Log(portable::Hypot(d.re, d.im)));
}

// n·conj(d), whose angle is that of n/d.
Complex TimesConjugate(const Complex& n, const Complex& d) {
  return {n.re * d.re + n.im * d.im, n.im * d.re - n.re * d.im};
}

// |x|, by its bits.
Real Magnitude(Real x) { return std::fabs(x); }
portable::Doubles Magnitude(portable::Doubles x) {
  return portable::FromBitsOf<portable::Doubles>(portable::BitsOf(x) & ~(std::uint64_t{1} << 63));
}

// A block of points, step by step.
struct Block {
  std::array<Real, kBlock> nRe, nIm, dRe, dIm;
  // The arguments of the logarithm and the arc tangent, and their values: the angle of
  // n·conj(d) from the smaller of |re|, |im| over the larger (`inverted` where |im| is the
  // larger); `direction` is the sign of im/re, or 0 where that ratio is 0.
  std::array<Real, kBlock> squareRatio, smaller, inverted, direction, logarithm, arcTangent;
  std::array<Real, kBlock> valueRe, valueIm;
  // The phase as ((arcTangent·direction + turn) + wrap) + nOffset - dOffset, decided by signs alone
  // (the additions of 0 change no bits there), where `ordinary` is not 0; `flip` where psi
  // = pi stands for -pi. Elsewhere (N = 0, squares out of range, a pure imaginary
  // n·conj(d)) the point takes the steps one by one.
  std::array<Real, kBlock> turn, wrap, nOffset, dOffset, flip, ordinary;
};

template <class V>
V Load(const std::array<Real, kBlock>& a, int k) {
  V v;
  std::memcpy(&v, &a[k], sizeof v);
  return v;
}

template <class V>
void Store(V v, std::array<Real, kBlock>& a, int k) {
  std::memcpy(&a[k], &v, sizeof v);
}

// The phase's steps at point k (and the next) from the signs of N, D and n·conj(d) = re +
// j·im, as PrincipalAngle, AngleDifference and WindowOffset would take them.
template <class V>
void PhaseSteps(Block& b, int k, V re, V imPlusZero, V ratio, portable::MaskOf<V> inRange) {
  using portable::And, portable::Not, portable::Or, portable::Select, portable::Splat, portable::Where;
  using Mask = portable::MaskOf<V>;
  const V nRe = Load<V>(b.nRe, k), nIm = Load<V>(b.nIm, k);
  const V dRe = Load<V>(b.dRe, k), dIm = Load<V>(b.dIm, k);
  // atan + pi or atan - pi left of the imaginary axis; the sign of psi is that of the
  // ratio right of it, and of im left of it.
  const Mask right = re > 0.0, left = re < 0.0, upper = imPlusZero >= 0.0;
  const Real pi = std::numbers::pi;
  Store<V>(Where(left, Select(upper, Splat<V>(pi), Splat<V>(-pi))), b.turn, k);
  const Mask negative = Or(And(right, ratio < 0.0), And(left, imPlusZero < 0.0));
  const Mask positive = Or(And(right, ratio > 0.0), And(left, upper));
  const Mask nUpper = nIm >= 0.0, dUpper = dIm >= 0.0;
  Store<V>(Select(And(nUpper, Not(dUpper), negative), Splat<V>(kTwoPi),
                  Where(And(Not(nUpper), dUpper, positive), Splat<V>(-kTwoPi))),
           b.wrap, k);
  Store<V>(Where(And(nRe < 0.0, nIm < 0.0), Splat<V>(kTwoPi)), b.nOffset, k);
  Store<V>(Where(And(dRe < 0.0, dIm < 0.0), Splat<V>(kTwoPi)), b.dOffset, k);
  Store<V>(Where(And(nIm == 0.0, nRe > 0.0), Splat<V>(1.0)), b.flip, k);
  const Mask nZero = And(nRe == 0.0, nIm == 0.0);
  Store<V>(Where(And(Not(nZero), inRange, Or(right, left)), Splat<V>(1.0)), b.ordinary, k);
}

// Point k (and the next, for lanes) up to the logarithm and the arc tangent: |N|²/|D|²,
// the ratio im/re of n·conj(d) whose arc tangent is its angle, G = n·conj(d)/|D|², and the
// phase's steps. The same operations for one point or two.
template <class V>
void Squares(Block& b, int k) {
  const V nRe = Load<V>(b.nRe, k), nIm = Load<V>(b.nIm, k);
  const V dRe = Load<V>(b.dRe, k), dIm = Load<V>(b.dIm, k);
  const V nSquared = nRe * nRe + nIm * nIm, dSquared = dRe * dRe + dIm * dIm;
  const V inverse = 1 / dSquared;
  // |N|²·(1/|D|²) is |G|² when both squares and the inverse are positive and finite.
  Store<V>(nSquared * inverse, b.squareRatio, k);
  const portable::MaskOf<V> inRange = portable::And(
      nSquared > 0.0, nSquared <= kLargest, dSquared > 0.0, dSquared <= kLargest, inverse <= kLargest);
  const V re = nRe * dRe + nIm * dIm, im = nIm * dRe - nRe * dIm;
  const V imPlusZero = im + 0.0;
  // im/re's arc tangent from |im|/|re| or |re|/|im|, whichever is at most 1: one division,
  // where atan(im/re) takes a second, 1/(im/re), once the ratio exceeds 1. Where |im| <=
  // |re| the quotient and its arc tangent are those of im/re in size. Only the points that
  // take the ordinary path give the arc tangent a ratio; the others take 0.
  const V absRe = Magnitude(re), absIm = Magnitude(imPlusZero);
  const portable::MaskOf<V> inverted = absIm > absRe;
  const V smaller = portable::Select(inverted, absRe, absIm) / portable::Select(inverted, absIm, absRe);
  const portable::MaskOf<V> usable = portable::And(inRange, portable::Or(re > 0.0, re < 0.0));
  Store<V>(portable::Where(usable, smaller), b.smaller, k);
  Store<V>(portable::Where(inverted, portable::Splat<V>(1.0)), b.inverted, k);
  // The sign of im/re, or 0 where that ratio is 0: the quotient above is 0 then, unless
  // inverted. A zero angle so signed is +0 once the turn (+0 or ±pi) is added, as atan(±0)
  // is.
  const portable::MaskOf<V> negative = portable::Or(
      portable::And(imPlusZero < 0.0, re > 0.0), portable::And(imPlusZero >= 0.0, re < 0.0));
  const V sign = portable::Select(negative, portable::Splat<V>(-1.0), portable::Splat<V>(1.0));
  const V ratio = portable::Where(portable::Or(inverted, smaller > 0.0), sign);
  Store<V>(ratio, b.direction, k);
  Store<V>(re * inverse, b.valueRe, k);
  Store<V>(im * inverse, b.valueIm, k);
  PhaseSteps<V>(b, k, re, imPlusZero, ratio, inRange);
}

// A point that is not ordinary, step by step from N and D, with the operations of Squares.
void UnusualPoint(const Block& b, int k, ExactFrequencyPoint& point) {
  const Complex n = {b.nRe[k], b.nIm[k]}, d = {b.dRe[k], b.dIm[k]};
  if (n.re == 0 && n.im == 0) {
    point.magnitudeDb.reset();
    point.phase = -WindowAngle(d.re, d.im);
    return;
  }
  const Real nSquared = n.re * n.re + n.im * n.im, dSquared = d.re * d.re + d.im * d.im;
  const Real inverse = 1 / dSquared;
  const bool inRange = nSquared > 0 && dSquared > 0 && std::isfinite(nSquared) &&
                       std::isfinite(dSquared) && std::isfinite(inverse);
  point.magnitudeDb = inRange ? kDecibelsPerNeper / 2 * b.logarithm[k] : DecibelsOfModuli(n, d);
  const Complex product = TimesConjugate(n, d);
  const Real arcTangent = product.re != 0 ? portable::Atan((product.im + 0.0) / product.re) : 0.0;
  const Real psi = PrincipalAngle(product.re, product.im, arcTangent);
  point.phase = AngleDifference(n, d, psi) + WindowOffset(n.re, n.im) - WindowOffset(d.re, d.im);
}

// G(jw) = n/d at pulsation[0..count) into points[0..count), written in place so that a
// table is filled without a copy of each point.
void EvaluateBlock(const TransferFunction& g, const Real* pulsation, int count,
                   ExactFrequencyPoint* points) {
  Block b;
  const PairedChains num = PairChains(g.num, g.numDegree), den = PairChains(g.den, g.denDegree);
  OnImaginaryAxis(num, pulsation, count, b.nRe.data(), b.nIm.data());
  OnImaginaryAxis(den, pulsation, count, b.dRe.data(), b.dIm.data());
  int k = 0;
  for (; k + portable::kLanes <= count; k += portable::kLanes) Squares<portable::Doubles>(b, k);
  for (; k < count; ++k) Squares<Real>(b, k);
  portable::LogMany(b.squareRatio.data(), b.logarithm.data(), count);
  portable::AtanOfRatioMany(b.smaller.data(), b.inverted.data(), b.arcTangent.data(), count);
  for (int k = 0; k < count; ++k) {
    ExactFrequencyPoint& point = points[k];
    point.pulsation = pulsation[k];
    point.value = {b.valueRe[k], b.valueIm[k]};
    if (b.ordinary[k] == 0) {
      UnusualPoint(b, k, point);
      continue;
    }
    point.magnitudeDb = kDecibelsPerNeper / 2 * b.logarithm[k];
    Real psi = b.arcTangent[k] * b.direction[k] + b.turn[k];
    if (psi == std::numbers::pi && b.flip[k] != 0) psi = -psi;
    point.phase = ((psi + b.wrap[k]) + b.nOffset[k]) - b.dOffset[k];
  }
}

}  // namespace

Complex EvaluateOnImaginaryAxis(const CoeffArray& c, int degree, Real pulsation) {
  return OnImaginaryAxis(c, degree, pulsation);
}

Complex ExactValueAt(const TransferFunction& g, Real pulsation) {
  const Complex n = OnImaginaryAxis(g.num, g.numDegree, pulsation);
  const Complex d = OnImaginaryAxis(g.den, g.denDegree, pulsation);
  const Complex product = TimesConjugate(n, d);
  const Real inverse = 1 / (d.re * d.re + d.im * d.im);
  return {product.re * inverse, product.im * inverse};
}

ExactFrequencyPoint EvaluateExactly(const TransferFunction& g, Real pulsation) {
  ExactFrequencyPoint point;
  EvaluateBlock(g, &pulsation, 1, &point);
  return point;
}

std::vector<ExactFrequencyPoint> EvaluateExactly(const TransferFunction& g,
                                                 const FrequencyGrid& grid) {
  const int count = grid.pointCount;
  std::vector<ExactFrequencyPoint> points(count);
  for (int i = 0; i < count; i += kBlock)
    EvaluateBlock(g, grid.pulsation.data() + 1 + i, std::min(kBlock, count - i), points.data() + i);
  return points;
}

}  // namespace talpore
