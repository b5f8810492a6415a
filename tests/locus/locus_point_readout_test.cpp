#include "locus/locus_point_readout.h"

#include <gtest/gtest.h>

#include <cmath>

namespace talpore {
namespace {

// 1/(s(s² + 2s + 2)): crosses the jw axis at ±j√2 for K = 4.
const TransferFunction kThirdOrder{0, 3, {1}, {1, 2, 2, 0}};

bool HasPole(const LocusPointReadout& r, Complex p, double tolerance) {
  for (int j = 0; j < r.poleCount; ++j) {
    if (std::hypot(r.poles[j].re - p.re, r.poles[j].im - p.im) < tolerance) return true;
  }
  return false;
}

TEST(LocusPointReadout, AxisCrossingReadsItsGainAndPulsation) {
  FixedSeedRandom random(3);
  const double w = std::sqrt(2.0);
  const LocusPointReadout r = ReadLocusAt(kThirdOrder, {0, w}, random);
  ASSERT_TRUE(r.gain.HasValue());
  EXPECT_NEAR(r.gain.value, 4.0, 1e-9);
  EXPECT_LT(r.gainOffLocus, 1e-12);
  EXPECT_NEAR(r.naturalPulsation, w, 1e-12);
  EXPECT_NEAR(r.damping.value, 0.0, 1e-12);
  EXPECT_EQ(r.poleCount, 3);
  for (const Complex p : {Complex{-2, 0}, Complex{0, w}, Complex{0, -w}})
    EXPECT_TRUE(HasPole(r, p, 1e-9)) << p.re << " " << p.im;
  EXPECT_EQ(r.stability, LoopStability::kMarginal);

  // The cursor put at the crossing's gain lands on the axis at w.
  const Complex s = LocusPointAtGain(kThirdOrder, 4.0, {0.01, 1.3}, random);
  EXPECT_NEAR(s.re, 0.0, 1e-9);
  EXPECT_NEAR(s.im, w, 1e-9);
}

// On the real axis K = -D(s)/N(s) = σ(σ² - 2σ + 2) at s = -σ; the sign is that of the
// locus: positive on the direct, negative on the inverse (s > 0).
TEST(LocusPointReadout, RealAxisPointsReadTheGainOfThatPoint) {
  struct Case {
    double s, gain;
    LoopStability stability;
  };
  const auto k = [](double sigma) { return sigma * (sigma * sigma - 2 * sigma + 2); };
  for (const Case c : {Case{-0.2, k(0.2), LoopStability::kStable},
                       Case{-0.5, k(0.5), LoopStability::kStable},
                       Case{-0.9, k(0.9), LoopStability::kStable},
                       Case{-3.0, k(3.0), LoopStability::kUnstable},
                       Case{0.5, -1.625, LoopStability::kUnstable}}) {
    SCOPED_TRACE(c.s);
    FixedSeedRandom random(1);
    const LocusPointReadout r = ReadLocusAt(kThirdOrder, {c.s, 0}, random);
    ASSERT_TRUE(r.gain.HasValue());
    EXPECT_NEAR(r.gain.value, c.gain, 1e-13 * std::fabs(c.gain));
    EXPECT_TRUE(HasPole(r, {c.s, 0}, 1e-9));
    EXPECT_EQ(r.stability, c.stability);
    EXPECT_NEAR(r.damping.value, c.s < 0 ? 1.0 : -1.0, 1e-15);
  }
}

// 1/(s(s + 2)) at K = 5 has the poles -1 ± j2: ζ = 1/√5, wn = √5.
TEST(LocusPointReadout, PairReadsItsDampingAndNaturalPulsation) {
  FixedSeedRandom random(1);
  const TransferFunction plant{0, 2, {1}, {1, 2, 0}};
  const LocusPointReadout r = ReadLocusAt(plant, {-1, 2}, random);
  EXPECT_NEAR(r.gain.value, 5.0, 1e-13);
  EXPECT_NEAR(r.damping.value, 1 / std::sqrt(5.0), 1e-15);
  EXPECT_NEAR(r.naturalPulsation, std::sqrt(5.0), 1e-15);
  EXPECT_TRUE(HasPole(r, {-1, -2}, 1e-12));
  EXPECT_EQ(r.stability, LoopStability::kStable);
  const std::vector<std::string> lines = LocusReadoutLines(r, DefaultTexts());
  ASSERT_EQ(lines.size(), 3u);
  EXPECT_EQ(lines[0], "K = 5   s = -1 + j2   ζ = 0.447214   ωn = 2.23607 rad/s");
  EXPECT_EQ(lines[2], "anello chiuso stabile");
}

TEST(LocusPointReadout, ZeroAndOriginHaveNoFiniteGainOrDamping) {
  FixedSeedRandom random(1);
  const TransferFunction plant{1, 2, {1, 1}, {1, 2, 0}};  // (s + 1)/(s(s + 2))
  const LocusPointReadout atZero = ReadLocusAt(plant, {-1, 0}, random);
  EXPECT_EQ(atZero.gain.kind, Readout::Kind::kInfinite);
  EXPECT_EQ(LocusReadoutLines(atZero, DefaultTexts())[0].substr(0, 12), "K = infinito");
  const LocusPointReadout atOrigin = ReadLocusAt(plant, {0, 0}, random);
  EXPECT_NEAR(atOrigin.gain.value, 0.0, 0.0);
  EXPECT_EQ(atOrigin.damping.kind, Readout::Kind::kNone);
}

// Seven poles do not fit one line of 80 columns: they go on as many lines as needed.
TEST(LocusPointReadout, ManyPolesWrapAtEightyColumns) {
  FixedSeedRandom random(1);
  const TransferFunction plant{0, 7, {1}, {1, 7, 21, 35, 35, 21, 7, 1}};  // 1/(s + 1)^7
  const LocusPointReadout r = ReadLocusAt(plant, {-0.5, 0.3}, random);
  EXPECT_EQ(r.poleCount, 7);
  const std::vector<std::string> lines = LocusReadoutLines(r, DefaultTexts());
  EXPECT_GT(lines.size(), 3u);
  for (std::size_t i = 1; i + 1 < lines.size(); ++i) EXPECT_LE(lines[i].size(), 80u);
}

}  // namespace
}  // namespace talpore
