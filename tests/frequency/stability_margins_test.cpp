#include "frequency/stability_margins.h"

#include <gtest/gtest.h>

#include <cmath>
#include <complex>

#include "../support/readout_fixtures.h"
#include "frequency/loop_peaks.h"

namespace talpore {
namespace {

using fixtures::Matches;

StabilityMargins MarginsOf(const fixtures::System& s, double gain) {
  return ComputeStabilityMargins({s.numDegree, s.denDegree, s.num, s.den}, gain);
}

// 1/(s^3 + 2s^2 + 3s + 4): Im L = 0 at w^2 = 3 where L = -1/2; |L| < 1 everywhere.
TEST(StabilityMargins, CubicHasGainMarginTwoAndInfinitePhaseMargin) {
  const StabilityMargins m = ComputeStabilityMargins({0, 3, {1}, {1, 2, 3, 4}}, 1.0);
  EXPECT_TRUE(Matches(m.gainMargin, 2.0, 1e-14));
  EXPECT_TRUE(Matches(m.gainMarginDb, 20.0 * std::log10(2.0), 1e-13));
  EXPECT_TRUE(Matches(m.phaseCrossover, std::sqrt(3.0), 1e-15));
  EXPECT_EQ(m.phaseMargin.kind, Readout::Kind::kInfinite);
  EXPECT_EQ(m.gainCrossover.kind, Readout::Kind::kNone);
  EXPECT_EQ(m.gainCrossingCount, 0);
}

// Dense-grid crossings refined by brentq on the complex response (SciPy).
TEST(StabilityMargins, AgreeWithTheSciPyReference) {
  auto lines = fixtures::ReadReferenceLines("margins");
  ASSERT_FALSE(lines.empty());
  for (auto& line : lines) {
    SCOPED_TRACE(line.name);
    const double gain = line.Number();
    const fixtures::System s = line.ReadSystem();
    const StabilityMargins m = MarginsOf(s, gain);
    EXPECT_TRUE(Matches(m.gainMargin, line.Value(0), 1e-12 * line.Value(0)));
    EXPECT_TRUE(Matches(m.phaseMargin, line.Value(2), 1e-9));
    // No crossing: the margin is infinite and its pulsation none.
    for (auto [pulsation, reference] :
         {std::pair{m.phaseCrossover, line.Value(1)}, std::pair{m.gainCrossover, line.Value(3)}}) {
      if (std::isinf(reference)) {
        EXPECT_EQ(pulsation.kind, Readout::Kind::kNone);
      } else {
        EXPECT_TRUE(Matches(pulsation, reference, 1e-12 * (1 + reference)));
      }
    }
    if (m.gainMargin.HasValue()) {
      EXPECT_NEAR(m.gainMarginDb.value, 20.0 * std::log10(line.Value(0)), 1e-11);
    }
  }
}

// A conditionally stable loop crosses -180° several times: every crossing is listed, and
// the one reported is the margin nearest to 0 dB.
TEST(StabilityMargins, ListsEveryCrossingOfAConditionalLoop) {
  // 100(s + 1)^2/(s^3 (s + 10)^2): the phase rises from -270° above -180° and falls back.
  const StabilityMargins m =
      ComputeStabilityMargins({2, 5, {1, 2, 1}, {1, 20, 100, 0, 0, 0}}, 100.0);
  ASSERT_GE(m.phaseCrossingCount, 2);
  for (int i = 1; i < m.phaseCrossingCount; ++i) {
    EXPECT_LT(m.phaseCrossings[i - 1].pulsation, m.phaseCrossings[i].pulsation);
  }
  for (int i = 0; i < m.phaseCrossingCount; ++i) {
    EXPECT_GE(std::fabs(std::log(m.phaseCrossings[i].margin)),
              std::fabs(std::log(m.gainMargin.value)));
  }
}

// "None" is not "infinite": an all-pass loop has |L| = 1 at every pulsation, and a
// double integrator is real (-1/w^2) on the whole axis.
TEST(StabilityMargins, NoneWhereTheCrossingIsNotASetOfPoints) {
  const StabilityMargins allPass = ComputeStabilityMargins({1, 1, {-1, 1}, {1, 1}}, 1.0);
  EXPECT_EQ(allPass.phaseMargin.kind, Readout::Kind::kNone);
  EXPECT_EQ(allPass.gainCrossover.kind, Readout::Kind::kNone);
  const StabilityMargins doubleIntegrator = ComputeStabilityMargins({0, 2, {1}, {1, 0, 0}}, 1.0);
  EXPECT_EQ(doubleIntegrator.gainMargin.kind, Readout::Kind::kNone);
  EXPECT_EQ(doubleIntegrator.phaseCrossover.kind, Readout::Kind::kNone);
  EXPECT_TRUE(Matches(doubleIntegrator.gainCrossover, 1.0, 1e-15));
  // 1e300/(s + 1e-300) crosses |L| = 1 near w = 1e300, where |L|^2 overflows: unknown is
  // none, not "infinite".
  const StabilityMargins overflow = ComputeStabilityMargins({0, 1, {1e300}, {1, 1e-300}}, 1.0);
  EXPECT_EQ(overflow.phaseMargin.kind, Readout::Kind::kNone);
}

// The same loop with its pulsations scaled by a: the crossings move with a, exactly.
TEST(StabilityMargins, ScaleWithThePulsation) {
  // The SciPy reference of the cubic with H = 3 (margins "cubic_gain_3").
  const double phaseMargin = -15.890031186515444, gainCrossover = 1.8554469653338932;
  for (double a : {1e-6, 1e-3, 1.0, 1e3, 1e6}) {
    SCOPED_TRACE(a);
    // L(s) = 3/((s/a)^3 + 2(s/a)^2 + 3(s/a) + 4): the cubic's margins at a times its
    // pulsations, though the coefficients in w^2 now span a^6 to a^-6.
    const StabilityMargins m = ComputeStabilityMargins(
        {0, 3, {a * a * a}, {1, 2 * a, 3 * a * a, 4 * a * a * a}}, 3.0);
    EXPECT_TRUE(Matches(m.gainMargin, 2.0 / 3.0, 1e-13));
    EXPECT_TRUE(Matches(m.phaseCrossover, a * std::sqrt(3.0), 1e-14 * a));
    EXPECT_TRUE(Matches(m.phaseMargin, phaseMargin, 1e-9));
    EXPECT_TRUE(Matches(m.gainCrossover, a * gainCrossover, 1e-12 * a));
  }
}

// 2/(s/a + 1): |L| = 1 at a·sqrt 3 with 180° - 60°; the closed loop 2/(s/a + 3) falls 3 dB
// at 3a·sqrt(10^0.3 - 1). For a large a the root in w² lies where Cauchy's bound, rounded,
// would be the root itself, and a search in the open interval up to it would lose it.
TEST(StabilityMargins, FirstOrderLoopAtEveryScale) {
  for (double a : {1.0, 1e5, 1e10, 1e14}) {
    SCOPED_TRACE(a);
    const TransferFunction plant{0, 1, {2 * a}, {1, a}};
    const StabilityMargins m = ComputeStabilityMargins(plant, 1.0);
    EXPECT_TRUE(Matches(m.gainCrossover, a * std::sqrt(3.0), 1e-15 * a));
    EXPECT_TRUE(Matches(m.phaseMargin, 120.0, 1e-12));
    const LoopPeaks p = ComputeLoopPeaks(plant, 1.0);
    EXPECT_TRUE(Matches(p.bandwidth, 3 * a * std::sqrt(std::pow(10.0, 0.3) - 1), 1e-14 * a));
  }
}

}  // namespace
}  // namespace talpore

namespace talpore {
namespace {

std::complex<double> LoopAt(const fixtures::System& s, double gain, double w) {
  std::complex<double> n = 0.0, d = 0.0;
  const std::complex<double> jw(0.0, w);
  for (int i = 0; i <= s.numDegree; ++i) n = n * jw + s.num[i];
  for (int i = 0; i <= s.denDegree; ++i) d = d * jw + s.den[i];
  return gain * n / d;
}

// On random loops: every listed crossing is one (checked on L(jw) as a complex number), and
// no crossing that a fine grid sees is missing.
TEST(StabilityMargins, CrossingsOfRandomLoopsAreRealAndComplete) {
  fixtures::RandomSystems systems(77);
  for (int i = 0; i < 200; ++i) {
    const fixtures::System s = systems.Next();
    const double gain = systems.Real(0.1, 20.0);
    SCOPED_TRACE(testing::Message() << "case " << i);
    const StabilityMargins m = MarginsOf(s, gain);
    for (int k = 0; k < m.phaseCrossingCount; ++k) {
      const auto l = LoopAt(s, gain, m.phaseCrossings[k].pulsation);
      EXPECT_LE(std::fabs(l.imag()), 1e-9 * std::abs(l));
      EXPECT_LT(l.real(), 0.0);
      EXPECT_NEAR(m.phaseCrossings[k].margin * std::abs(l), 1.0, 1e-12);
    }
    for (int k = 0; k < m.gainCrossingCount; ++k) {
      EXPECT_NEAR(std::abs(LoopAt(s, gain, m.gainCrossings[k].pulsation)), 1.0, 1e-12);
    }
    int gridCrossings = 0;
    double before = std::abs(LoopAt(s, gain, 1e-4)) - 1.0;
    for (int j = 1; j <= 80000; ++j) {
      const double now = std::abs(LoopAt(s, gain, std::pow(10.0, -4.0 + j * 1e-4))) - 1.0;
      gridCrossings += (before > 0) != (now > 0);
      before = now;
    }
    EXPECT_GE(m.gainCrossingCount, gridCrossings);
  }
}

}  // namespace
}  // namespace talpore
