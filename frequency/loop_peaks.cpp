// |1 + L|² = |D + gN|²/|D|², |L/(1 + L)|² = |gN|²/|D + gN|², |T|² = |N|²/|D + gN|²: ratios
// of polynomials in x = w², whose extremes are the roots of P'Q - PQ'.
#include "frequency/loop_peaks.h"

#include <cmath>
#include <limits>

#include "numeric/portable_math.h"
#include "numeric/real_roots.h"

namespace talpore {
namespace {

constexpr double kInfinity = std::numeric_limits<double>::infinity();

// An extreme of P/Q over x >= 0: its value (squared magnitudes) and where; x infinite for the
// limit w -> infinity.
struct Extreme {
  double value = 0.0, x = 0.0;
};

double LimitAtInfinity(const PowerPolynomial& p, const PowerPolynomial& q) {
  const PowerPolynomial a = Trimmed(p), b = Trimmed(q);
  if (a.degree < b.degree) return 0.0;
  if (a.degree > b.degree) return kInfinity;
  return a.c[a.degree] / b.c[b.degree];
}

// The least (sign +1) or largest (sign -1) of P/Q: at x = 0, at a root of P'Q - PQ', or at
// infinity. A root of Q makes the largest infinite.
Extreme ExtremeOfRatio(const SizedPolynomial& p, const SizedPolynomial& q, double sign) {
  Extreme best{p.value.c[0] / q.value.c[0], 0.0};
  auto offer = [&](double value, double x) {
    if (std::isnan(value)) return;
    if (sign * value < sign * best.value) best = {value, x};
  };
  if (q.value.c[0] == 0.0) best = {p.value.c[0] == 0.0 ? 0.0 : kInfinity, 0.0};
  const SizedPolynomial dp{DerivativeOf(p.value), DerivativeOf(p.size)};
  const SizedPolynomial dq{DerivativeOf(q.value), DerivativeOf(q.size)};
  const SizedPolynomial sized = SumOfProducts(dp, q, p, dq, -1.0, false);
  const PowerPolynomial &stationary = sized.value, &size = sized.size;
  if (IsFinitePolynomial(size) && !IsZeroPolynomial(stationary, size)) {
    const PowerPolynomial s = Trimmed(stationary, size);
    const RealRootList roots = RealRootsBetween(s, 0.0, RootBound(s));
    for (int i = 0; i < roots.count; ++i) {
      const double x = roots.roots[i];
      const double qx = EvaluatePower(q.value, x);
      // Q only touches 0 (a sum of squares): a pole of the ratio on the axis.
      const bool pole = qx <= 1e-12 * EvaluatePower(q.size, x);
      offer(pole ? kInfinity : EvaluatePower(p.value, x) / qx, x);
    }
  }
  offer(LimitAtInfinity(p.value, q.value), kInfinity);
  return best;
}

Readout Pulsation(double x) {
  return std::isinf(x) ? Readout::None() : Readout::Of(std::sqrt(x));
}

Readout Magnitude(double square) {
  return std::isinf(square) ? Readout::Infinite() : Readout::Of(std::sqrt(square));
}

void FindBandwidth(const SizedPolynomial& n, const SizedPolynomial& closed, LoopPeaks& peaks) {
  const double n0 = n.value.c[0], d0 = closed.value.c[0];
  if (n0 == 0.0 || d0 == 0.0) return;  // T(0) is 0 or infinite: none
  // |N|² - c·|D + gN|² with c = |T(0)|²·10^(-3/10): positive at 0, first root the bandwidth.
  const double c = n0 / d0 * portable::Pow(10.0, -0.3);
  const PowerPolynomial gap = Add(n.value, closed.value, -c);
  const PowerPolynomial size = Add(n.size, closed.size, c);
  peaks.bandwidth = Readout::Infinite();
  if (IsZeroPolynomial(gap, size)) return;
  const PowerPolynomial g = Trimmed(gap, size);
  const RealRootList roots = RealRootsBetween(g, 0.0, RootBound(g));
  for (int i = 0; i < roots.count; ++i) {
    if (roots.signChange[i]) {
      peaks.bandwidth = Readout::Of(std::sqrt(roots.roots[i]));
      return;
    }
  }
}

}  // namespace

LoopPeaks ComputeLoopPeaks(const TransferFunction& plant, double gain) {
  return ComputeLoopPeaks(plant, gain, MakeLoopOnAxis(plant, gain));
}

LoopPeaks ComputeLoopPeaks(const TransferFunction& plant, double gain, const LoopOnAxis& loop) {
  LoopPeaks peaks;
  const SizedPolynomial &loopNum = loop.numSquare, &loopDen = loop.denSquare,
                        &closed = loop.closedSquare;
  if (!IsFinitePolynomial(closed.size) || !IsFinitePolynomial(loopNum.size)) return peaks;

  const Extreme least = ExtremeOfRatio(closed, loopDen, 1.0);
  peaks.modulusMargin = Magnitude(least.value);
  peaks.modulusMarginPulsation = Pulsation(least.x);
  peaks.sensitivityPeak =
      least.value > 0.0 ? Readout::Of(1.0 / std::sqrt(least.value)) : Readout::Infinite();

  const Extreme largest = ExtremeOfRatio(loopNum, closed, -1.0);
  peaks.complementaryPeak = Magnitude(largest.value);
  peaks.complementaryPulsation = Pulsation(largest.x);
  // T = (L/(1 + L))/gain: the same peak, divided by the gain, at the same pulsation.
  if (largest.x > 0.0 && !std::isinf(largest.x) &&
      largest.value > loopNum.value.c[0] / closed.value.c[0]) {
    peaks.resonancePeak = std::isinf(largest.value)
                              ? Readout::Infinite()
                              : Readout::Of(std::sqrt(largest.value) / gain);
    peaks.resonancePulsation = Readout::Of(std::sqrt(largest.x));
  }
  FindBandwidth(SquareOnAxis(SplitOnImaginaryAxis(plant.num, plant.numDegree)), closed, peaks);
  return peaks;
}

}  // namespace talpore
