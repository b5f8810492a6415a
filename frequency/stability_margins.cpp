// L(jw) = gain·N(jw)/D(jw): phase crossover where Im L = 0 < -Re L, gain crossover where |L| = 1.
#include "frequency/stability_margins.h"

#include <cmath>
#include <numbers>

#include "numeric/portable_math.h"
#include "numeric/real_roots.h"

namespace talpore {

namespace {

constexpr double kDegreesPerRadian = 180.0 / std::numbers::pi;
// |D(jw)| below this fraction of the size of its terms: a pole on the axis, L unbounded.
constexpr double kPoleOnAxis = 1e-10;

// x is w², so |D(jw)| is the root of denSquare at x. The size sums the same terms by magnitude,
// with no cancellation between them, which makes the test relative: multiplying every coefficient
// of D by one factor does not change the answer.
bool PoleOnAxisAt(const LoopOnAxis& l, double x) {
  const double w = std::sqrt(x);
  const double size =
      EvaluatePower(Magnitudes(l.d.even), x) + w * EvaluatePower(Magnitudes(l.d.odd), x);
  return std::sqrt(EvaluatePower(l.denSquare.value, x)) <= kPoleOnAxis * size;
}

// Into (-180, 180].
double Normalised(double degrees) {
  // fmod keeps the sign of its argument, so d lies within ±360 and one turn is enough: 270 becomes
  // -90, and -180 becomes 180.
  double d = std::fmod(degrees, 360.0);
  if (d > 180.0) d -= 360.0;
  if (d <= -180.0) d += 360.0;
  return d;
}

// A crossing whose figures overflowed (coefficients near the ends of the range) is left
// out rather than reported as a number it is not.
void Add(std::array<MarginCrossing, kMaxMarginCrossings>& list, int& count, double pulsation,
         double margin) {
  if (!std::isfinite(pulsation) || !std::isfinite(margin)) return;
  // Once the list is full, further crossings are dropped.
  if (count < kMaxMarginCrossings) list[count++] = {pulsation, margin};
}

void FindPhaseCrossings(const LoopOnAxis& l, const RealRootList& roots, StabilityMargins& m) {
  // At w = 0 only the constant terms remain, so L(0) = e0/d0. With e0 = 2 and d0 = -4, L(0) = -0.5
  // and the ratio is 2.
  const double e0 = l.n.even.c[0], d0 = l.d.even.c[0];
  if (d0 != 0.0 && e0 / d0 < 0.0) Add(m.phaseCrossings, m.phaseCrossingCount, 0.0, -d0 / e0);
  for (int i = 0; i < roots.count; ++i) {
    const double x = roots.roots[i];
    // The real polynomial has the sign of Re L, being Re L times |D|². The negated comparison also
    // skips a NaN.
    if (PoleOnAxisAt(l, x) || !(EvaluatePower(l.real.value, x) < 0.0)) continue;
    const double ratio =
        std::sqrt(EvaluatePower(l.denSquare.value, x) / EvaluatePower(l.numSquare.value, x));
    Add(m.phaseCrossings, m.phaseCrossingCount, std::sqrt(x), ratio);
  }
}

void FindGainCrossings(const LoopOnAxis& l, const PowerPolynomial& unitGap, StabilityMargins& m) {
  const RealRootList roots = PositiveRealRoots(unitGap);
  for (int i = 0; i < roots.count; ++i) {
    const double x = roots.roots[i];
    const double w = std::sqrt(x);
    // The imaginary polynomial lacks its factor w, restored here. The common divisor |D|² is
    // positive and does not affect the angle. For L = 2/(s+1) the crossing is at x = 3, the phase
    // is -60° and the margin 120°.
    const double phase =
        portable::Atan2(w * EvaluatePower(l.imaginary.value, x), EvaluatePower(l.real.value, x));
    Add(m.gainCrossings, m.gainCrossingCount, w, Normalised(180.0 + phase * kDegreesPerRadian));
  }
}

Readout Decibels(const Readout& ratio) {
  // An infinite or absent ratio passes through unchanged.
  if (!ratio.HasValue()) return ratio;
  return ratio.value > 0.0 ? Readout::Of(20.0 * portable::Log10(ratio.value)) : Readout::None();
}

// Ratios 0.5, 0.8, 3 and 5 give the pair 0.8 and 3. A ratio of exactly 1 enters neither side.
void FindGainMarginPair(StabilityMargins& m) {
  m.lowerGainMargin = Readout::None();
  m.upperGainMargin = Readout::Infinite();
  for (int i = 0; i < m.phaseCrossingCount; ++i) {
    const double r = m.phaseCrossings[i].margin;
    if (r < 1.0 && (!m.lowerGainMargin.HasValue() || r > m.lowerGainMargin.value))
      m.lowerGainMargin = Readout::Of(r);
    if (r > 1.0 && (!m.upperGainMargin.HasValue() || r < m.upperGainMargin.value))
      m.upperGainMargin = Readout::Of(r);
  }
  m.lowerGainMarginDb = Decibels(m.lowerGainMargin);
  m.upperGainMarginDb = Decibels(m.upperGainMargin);
}

void FindDelayMargin(StabilityMargins& m) {
  m.delayMargin = Readout::Infinite();
  m.delayMarginPulsation = Readout::None();
  for (int i = 0; i < m.gainCrossingCount; ++i) {
    const MarginCrossing& c = m.gainCrossings[i];
    if (!(c.pulsation > 0.0)) continue;
    // A margin of 45° at 2 rad/s gives 0.785/2 = 0.393 s.
    const double delay = c.margin / kDegreesPerRadian / c.pulsation;
    if (!m.delayMargin.HasValue() || delay < m.delayMargin.value) {
      m.delayMargin = Readout::Of(delay);
      m.delayMarginPulsation = Readout::Of(c.pulsation);
    }
  }
}

}  // namespace

StabilityMargins ComputeStabilityMargins(const TransferFunction& plant, double gain) {
  const LoopOnAxis loop = MakeLoopOnAxis(plant, gain);
  return ComputeStabilityMargins(loop, FindPhaseCrossingRoots(loop));
}

StabilityMargins ComputeStabilityMargins(const LoopOnAxis& l, const PhaseCrossingRoots& crossings) {
  StabilityMargins m;

  // Coefficients beyond the range of a real leave the crossings unknown: none, not a guess.
  if (!crossings.known) {
    m.gainMargin = m.gainMarginDb = m.phaseCrossover = Readout::None();
  } else {
    FindPhaseCrossings(l, crossings.roots, m);
    if (m.phaseCrossingCount == 0) {
      m.gainMargin = m.gainMarginDb = Readout::Infinite();
      m.phaseCrossover = Readout::None();
    } else {
      int best = 0;
      for (int i = 1; i < m.phaseCrossingCount; ++i) {
        // Nearness to 0 dB is measured on the logarithm: of 0.4 and 1.7 the second wins (0.53
        // against 0.92), though 0.4 is nearer to 1 by plain difference.
        if (std::fabs(portable::Log(m.phaseCrossings[i].margin)) <
            std::fabs(portable::Log(m.phaseCrossings[best].margin)))
          best = i;
      }
      m.gainMargin = Readout::Of(m.phaseCrossings[best].margin);
      // A ratio that underflowed to 0 (L(0) beyond the range of a real) has no dB figure.
      m.gainMarginDb = Decibels(m.gainMargin);
      m.phaseCrossover = Readout::Of(m.phaseCrossings[best].pulsation);
    }
  }

  FindGainMarginPair(m);
  // With no crossings listed, FindGainMarginPair leaves none and infinite, which would claim that
  // no increase of gain destabilises the loop. When the crossings are unknown, both sides must
  // therefore be overwritten after that call.
  if (m.gainMargin.kind == Readout::Kind::kNone && m.phaseCrossingCount == 0) {
    m.lowerGainMargin = m.lowerGainMarginDb = m.upperGainMargin = m.upperGainMarginDb =
        m.gainMargin;
  }

  // Zero where |L| = 1. It vanishes entirely for a loop such as (1-s)/(1+s), whose squares are
  // both 1 + x; gapSize gives the scale against which a remainder counts as zero.
  const PowerPolynomial unitGap = Add(l.numSquare.value, l.denSquare.value, -1.0);
  const PowerPolynomial gapSize = Add(l.numSquare.size, l.denSquare.size);
  if (!IsFinitePolynomial(gapSize) || IsZeroPolynomial(unitGap, gapSize)) {
    m.phaseMargin = m.gainCrossover = Readout::None();
  } else {
    FindGainCrossings(l, Trimmed(unitGap, gapSize), m);
    if (m.gainCrossingCount == 0) {
      m.phaseMargin = Readout::Infinite();
      m.gainCrossover = Readout::None();
    } else {
      int best = 0;
      for (int i = 1; i < m.gainCrossingCount; ++i) {
        if (std::fabs(m.gainCrossings[i].margin) < std::fabs(m.gainCrossings[best].margin))
          best = i;
      }
      m.phaseMargin = Readout::Of(m.gainCrossings[best].margin);
      m.gainCrossover = Readout::Of(m.gainCrossings[best].pulsation);
    }
  }
  FindDelayMargin(m);
  // An empty crossing list makes FindDelayMargin answer infinite, which holds only if |L| is known
  // never to be 1, so this correction has to follow it.
  if (m.phaseMargin.kind == Readout::Kind::kNone) m.delayMargin = Readout::None();
  return m;
}

}  // namespace talpore
