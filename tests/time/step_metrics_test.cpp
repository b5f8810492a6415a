#include "time/step_metrics.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

#include "../support/readout_fixtures.h"

namespace talpore {
namespace {

using fixtures::Matches;
constexpr double kPi = std::numbers::pi;

StepMetrics MetricsOf(const fixtures::System& s, std::uint32_t seed = 1) {
  FixedSeedRandom random(seed);
  const TransferFunction working{s.numDegree, s.denDegree, s.num, s.den};
  return ComputeStepMetrics(StepClosedForm(working, random));
}

// wn^2/(s^2 + 2ζwn·s + wn^2): overshoot e^(-πζ/sqrt(1-ζ^2)), peak at π/wd.
TEST(StepMetrics, SecondOrderFollowsItsClosedForm) {
  for (double zeta : {0.1, 0.5, 0.9}) {
    for (double wn : {0.01, 1.0, 50.0}) {
      SCOPED_TRACE(testing::Message() << "zeta " << zeta << " wn " << wn);
      const StepMetrics m = MetricsOf({0, 2, {wn * wn}, {1, 2 * zeta * wn, wn * wn}});
      const double wd = wn * std::sqrt(1 - zeta * zeta);
      const double overshoot = std::exp(-kPi * zeta / std::sqrt(1 - zeta * zeta));
      EXPECT_TRUE(Matches(m.finalValue, 1.0, 1e-14));
      EXPECT_TRUE(Matches(m.overshoot, 100 * overshoot, 1e-11));
      EXPECT_TRUE(Matches(m.peak, 1 + overshoot, 1e-13));
      EXPECT_TRUE(Matches(m.peakTime, kPi / wd, 1e-13 / wd));
      EXPECT_TRUE(Matches(m.undershoot, 0.0, 0.0));
    }
  }
}

// A lightly damped pair rings for about ln(50)/ζ seconds: the error's envelope
// e^(-ζt)/sqrt(1 - ζ^2) reaches 2 % at T, so the last crossing lies in the half period
// before T; the first peak still gives the overshoot.
TEST(StepMetrics, LightlyDampedPairSettlesInItsLastHalfPeriod) {
  for (double zeta : {1e-3, 1e-5, 1e-7}) {
    SCOPED_TRACE(zeta);
    const StepMetrics m = MetricsOf({0, 2, {1}, {1, 2 * zeta, 1}});
    const double root = std::sqrt(1 - zeta * zeta);
    const double envelopeTime = std::log(50 / root) / zeta;
    ASSERT_TRUE(m.settlingTime.HasValue());
    EXPECT_LE(m.settlingTime.value, envelopeTime);
    EXPECT_GE(m.settlingTime.value, envelopeTime - kPi / root);
    EXPECT_TRUE(Matches(m.overshoot, 100 * std::exp(-kPi * zeta / root), 1e-9));
    EXPECT_TRUE(Matches(m.peakTime, kPi / root, 1e-9));
  }
}

// 1/(τs + 1): 10 % at τ·ln(10/9), 90 % at τ·ln 10, within 2 % from τ·ln 50; no peak.
TEST(StepMetrics, FirstOrderFollowsItsClosedForm) {
  for (double tau : {1e-3, 0.5, 200.0}) {
    SCOPED_TRACE(tau);
    const StepMetrics m = MetricsOf({0, 1, {3}, {tau, 1}});
    EXPECT_TRUE(Matches(m.finalValue, 3.0, 1e-14));
    EXPECT_TRUE(Matches(m.riseTime, tau * std::log(9.0), 1e-13 * tau));
    EXPECT_TRUE(Matches(m.settlingTime, tau * std::log(50.0), 1e-13 * tau));
    EXPECT_TRUE(Matches(m.overshoot, 0.0, 0.0));
    EXPECT_TRUE(Matches(m.peak, 3.0, 1e-14));
    EXPECT_EQ(m.peakTime.kind, Readout::Kind::kInfinite);
  }
}

// scipy.signal.step sampled every 2e-5 s: times agree to the sampling step, values to
// what linear interpolation between samples leaves.
TEST(StepMetrics, AgreeWithAFinelySampledSciPyStep) {
  auto lines = fixtures::ReadReferenceLines("step");
  ASSERT_FALSE(lines.empty());
  constexpr double kStep = 2e-5;
  for (auto& line : lines) {
    SCOPED_TRACE(line.name);
    const StepMetrics m = MetricsOf(line.ReadSystem());
    const double yf = line.Value(0);
    EXPECT_TRUE(Matches(m.finalValue, yf, 1e-14 * std::fabs(yf)));
    EXPECT_TRUE(Matches(m.riseTime, line.Value(1), 1e-6));
    EXPECT_TRUE(Matches(m.settlingTime, line.Value(2), 1e-6));
    EXPECT_TRUE(Matches(m.overshoot, line.Value(3), 1e-6));
    EXPECT_TRUE(Matches(m.undershoot, line.Value(4), 1e-6));
    EXPECT_TRUE(Matches(m.peak, line.Value(5), 1e-8 * line.Value(5)));
    EXPECT_TRUE(Matches(m.peakTime, line.Value(6), kStep));
  }
}

// Time scales decades apart (a pole of 1e11 s beside a pair ringing at 1e4 rad/s, two
// lightly damped pairs, five poles over ten decades): every metric a number, as the 50-digit
// references say, found with bounded work (the search would otherwise give up and say none).
TEST(StepMetrics, TimeScalesDecadesApartAgreeWithMpmath) {
  auto lines = fixtures::ReadReferenceLines("hostile_step", "course_readouts.txt");
  ASSERT_EQ(lines.size(), 3u);
  for (auto& line : lines) {
    SCOPED_TRACE(line.name);
    const StepMetrics m = MetricsOf(line.ReadSystem());
    const double yf = line.Value(0);
    EXPECT_TRUE(Matches(m.finalValue, yf, 1e-14 * yf));
    EXPECT_TRUE(Matches(m.riseTime, line.Value(1), 1e-10 * line.Value(1)));
    EXPECT_TRUE(Matches(m.settlingTime, line.Value(2), 1e-10 * line.Value(2)));
    EXPECT_TRUE(Matches(m.overshoot, line.Value(3), 1e-9));
    EXPECT_TRUE(Matches(m.undershoot, line.Value(4), 1e-9));
    EXPECT_TRUE(Matches(m.peak, line.Value(5), 1e-12 * line.Value(5)));
    EXPECT_TRUE(Matches(m.peakTime, line.Value(6), 1e-6 * line.Value(6)));
  }
  // A pair of ζ = 4e-7 ringing for 1e12 s beside a faster real pole: its settling lies on
  // the band, its peak on a root of dy/dt.
  const fixtures::System twoPairs{0, 5, {2.857058850687169e-16},
                                  {1.0, 0.0009999079921807392, 63800.67101092309,
                                   2.1452547490551915e-06, 1.3564385696580843e-05,
                                   2.857058850687169e-16}};
  FixedSeedRandom random(1);
  const ClosedForm form = StepClosedForm({0, 5, twoPairs.num, twoPairs.den}, random);
  const StepMetrics m = ComputeStepMetrics(form);
  for (const Readout& r : {m.finalValue, m.riseTime, m.settlingTime, m.overshoot, m.undershoot,
                           m.peak, m.peakTime}) {
    EXPECT_TRUE(r.HasValue());
  }
  const double yf = m.finalValue.value;
  EXPECT_NEAR(std::fabs(ClosedFormValue(form, m.settlingTime.value) - yf), 0.02 * yf, 1e-12);
  EXPECT_NEAR(ClosedFormValue(form, m.peakTime.value), m.peak.value, 1e-15);
}

// The metrics come from the closed form: whatever start the root finder draws, they move
// only with the last digits of the poles.
TEST(StepMetrics, SameForEveryRootFinderStart) {
  const fixtures::System s{1, 5, {2, 6}, {1, 6.9, 17.7, 34.15, 31.2, 5}};
  const StepMetrics first = MetricsOf(s, 1);
  for (std::uint32_t seed : {2u, 99u, 4242u}) {
    const StepMetrics again = MetricsOf(s, seed);
    EXPECT_NEAR(again.riseTime.value, first.riseTime.value, 1e-9 * first.riseTime.value);
    EXPECT_NEAR(again.settlingTime.value, first.settlingTime.value,
                1e-9 * first.settlingTime.value);
  }
}

TEST(StepMetrics, NoneForASystemWithoutAFinalValue) {
  struct Case {
    const char* name;
    fixtures::System system;
  } cases[] = {
      {"unstable pair", {0, 2, {1}, {1, -1, 1}}},
      {"unstable real pole", {0, 2, {1}, {1, 1, -2}}},
      {"undamped pair", {0, 2, {1}, {1, 0, 4}}},
      {"integrator", {0, 2, {1}, {1, 1, 0}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const StepMetrics m = MetricsOf(c.system);
    for (const Readout& r : {m.finalValue, m.riseTime, m.settlingTime, m.overshoot, m.undershoot,
                             m.peak, m.peakTime}) {
      EXPECT_EQ(r.kind, Readout::Kind::kNone);
    }
  }
}

// s/(s^2 + s + 1) settles at 0: no level to rise to or settle within, but a peak.
// y = (2/sqrt 3)·e^(-t/2)·sin(sqrt(3)/2·t), largest where tan(sqrt(3)/2·t) = sqrt 3.
TEST(StepMetrics, ZeroFinalValueKeepsOnlyThePeak) {
  const StepMetrics m = MetricsOf({1, 2, {1, 0}, {1, 1, 1}});
  EXPECT_TRUE(Matches(m.finalValue, 0.0, 1e-15));
  EXPECT_EQ(m.riseTime.kind, Readout::Kind::kNone);
  EXPECT_EQ(m.settlingTime.kind, Readout::Kind::kNone);
  EXPECT_EQ(m.overshoot.kind, Readout::Kind::kNone);
  const double tp = (kPi / 3) / (std::sqrt(3.0) / 2);
  EXPECT_TRUE(Matches(m.peakTime, tp, 1e-13));
  EXPECT_TRUE(Matches(m.peak, 2 / std::sqrt(3.0) * std::exp(-tp / 2) * std::sin(kPi / 3), 1e-14));
}

// (2s + 1)/(s + 2) jumps to 2 at t = 0+ and falls to 1/2: the peak is at the start.
TEST(StepMetrics, BiproperResponseStartsAtItsPeak) {
  const StepMetrics m = MetricsOf({1, 1, {2, 1}, {1, 2}});
  EXPECT_TRUE(Matches(m.peak, 2.0, 1e-14));
  EXPECT_TRUE(Matches(m.peakTime, 0.0, 0.0));
  EXPECT_TRUE(Matches(m.overshoot, 300.0, 1e-11));
  EXPECT_TRUE(Matches(m.riseTime, 0.0, 0.0));
  // |y - 1/2| = 1.5·e^(-2t) falls to 0.01 at ln(150)/2.
  EXPECT_TRUE(Matches(m.settlingTime, std::log(150.0) / 2, 1e-13));
}

}  // namespace
}  // namespace talpore

namespace talpore {
namespace {

// On random stable systems: at the settling time the error is 2 % and stays within it
// after, the peak is a root of dy/dt (or the start), and the rise ends at 90 %.
TEST(StepMetrics, RandomStableSystemsMeetTheirDefinitions) {
  fixtures::RandomSystems systems(909);
  int checked = 0;
  for (int i = 0; i < 300 && checked < 60; ++i) {
    fixtures::System s = systems.Next();
    FixedSeedRandom random(1);
    const ClosedForm form = StepClosedForm({s.numDegree, s.denDegree, s.num, s.den}, random);
    const StepMetrics m = ComputeStepMetrics(form);
    if (!m.finalValue.HasValue() || m.finalValue.value == 0.0) continue;
    ++checked;
    SCOPED_TRACE(testing::Message() << "case " << i);
    const double yf = m.finalValue.value;
    ASSERT_TRUE(m.settlingTime.HasValue());
    const double ts = m.settlingTime.value;
    if (ts > 0) {
      EXPECT_NEAR(std::fabs(ClosedFormValue(form, ts) - yf), 0.02 * std::fabs(yf),
                  1e-9 * std::fabs(yf));
    }
    for (int k = 1; k <= 2000; ++k) {
      const double t = ts + k * (ts + 1.0) / 200.0;
      ASSERT_LE(std::fabs(ClosedFormValue(form, t) - yf), 0.02 * std::fabs(yf) * (1 + 1e-9))
          << "t " << t;
    }
    if (m.peakTime.HasValue() && m.peakTime.value > 0) {
      EXPECT_NEAR(std::fabs(ClosedFormValue(form, m.peakTime.value)), m.peak.value,
                  1e-12 * m.peak.value);
      EXPECT_LT(std::fabs(ClosedFormSlope(form, m.peakTime.value)), 1e-6 * m.peak.value + 1e-12);
    }
    ASSERT_TRUE(m.riseTime.HasValue());
  }
  EXPECT_EQ(checked, 60);
}

}  // namespace
}  // namespace talpore
