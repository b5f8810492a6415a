#include "frequency/nyquist_count.h"

#include <gtest/gtest.h>

#include "../support/readout_fixtures.h"

namespace talpore {
namespace {

// P and Z from numpy.roots of D and D + H·N; N must be Z - P, counted from the curve.
TEST(NyquistCount, EncirclementsGiveTheClosedLoopRightPoles) {
  auto lines = fixtures::ReadReferenceLines("nyquist");
  ASSERT_FALSE(lines.empty());
  for (auto& line : lines) {
    SCOPED_TRACE(line.name);
    const double gain = line.Number();
    const fixtures::System s = line.ReadSystem();
    const int p = static_cast<int>(line.Value(0));
    const int z = static_cast<int>(line.Value(1));
    for (std::uint32_t seed : {1u, 7u, 12345u}) {
      FixedSeedRandom random(seed);
      const NyquistCount c =
          CountNyquistEncirclements({{s.numDegree, s.denDegree, s.num, s.den}, gain}, random);
      EXPECT_EQ(c.openLoopRightPoles, p);
      ASSERT_TRUE(c.encirclements.HasValue());
      EXPECT_EQ(c.encirclements.value, z - p);
      EXPECT_EQ(c.closedLoopRightPoles.value, z);
      EXPECT_EQ(c.rootsRightHalf, z);
      EXPECT_TRUE(c.agreesWithRoots);
      EXPECT_EQ(c.closedLoopStable, z == 0);
    }
  }
}

// Closed-loop poles on the axis put -1/H on the curve: there is no count to give.
TEST(NyquistCount, NoneWhenTheCurvePassesThroughMinusOneOverH) {
  struct Case {
    const char* name;
    fixtures::System system;
    double gain;
  } cases[] = {
      {"double integrator: s^2 + 1", {0, 2, {1}, {1, 0, 0}}, 1.0},
      {"1/(s(s^2+2s+2)) at K = 4: s = ±j·sqrt(2)", {0, 3, {1}, {1, 2, 2, 0}}, 4.0},
      {"(s - 1)/(s + 1), H = 1: the closed loop loses its degree", {1, 1, {1, -1}, {1, 1}}, 1.0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    FixedSeedRandom random(3);
    const fixtures::System& s = c.system;
    const NyquistCount n =
        CountNyquistEncirclements({{s.numDegree, s.denDegree, s.num, s.den}, c.gain}, random);
    EXPECT_EQ(n.encirclements.kind, Readout::Kind::kNone);
    EXPECT_EQ(n.closedLoopRightPoles.kind, Readout::Kind::kNone);
    EXPECT_FALSE(n.closedLoopStable);
    EXPECT_TRUE(n.agreesWithRoots);
  }
}

}  // namespace
}  // namespace talpore

namespace talpore {
namespace {

// No reference needed: on random loops the count from the curve must match the roots.
TEST(NyquistCount, AgreesWithTheClosedLoopRootsOnRandomLoops) {
  fixtures::RandomSystems systems(2024);
  FixedSeedRandom random(5);
  int counted = 0;
  for (int i = 0; i < 400; ++i) {
    const fixtures::System s = systems.Next();
    const double gain = systems.Real(0.05, 30.0);
    const NyquistCount c =
        CountNyquistEncirclements({{s.numDegree, s.denDegree, s.num, s.den}, gain}, random);
    SCOPED_TRACE(testing::Message() << "case " << i << " H " << gain);
    EXPECT_TRUE(c.agreesWithRoots);
    counted += c.encirclements.HasValue();
  }
  EXPECT_GT(counted, 390);  // none only where the curve meets -1/H
}

}  // namespace
}  // namespace talpore

namespace talpore {
namespace {

// The curve is followed on the system's own scales: a loop with its pulsations scaled by a
// counts the same, and a pole 1e-12 from the origin beside one at -1e6 is resolved.
TEST(NyquistCount, CountsOnEveryScale) {
  for (double a : {1e-6, 1.0, 1e6}) {
    SCOPED_TRACE(a);
    FixedSeedRandom random(2);
    // 3/((s/a)^3 + 2(s/a)^2 + 3(s/a) + 4): two closed-loop poles in the right half-plane.
    const NyquistCount c = CountNyquistEncirclements(
        {{0, 3, {a * a * a}, {1, 2 * a, 3 * a * a, 4 * a * a * a}}, 3.0}, random);
    ASSERT_TRUE(c.encirclements.HasValue());
    EXPECT_EQ(c.encirclements.value, 2);
    EXPECT_TRUE(c.agreesWithRoots);
  }
  FixedSeedRandom random(2);
  const NyquistCount stiff = CountNyquistEncirclements({{0, 2, {5}, {1, 1e6, 1e-6}}, 1.0}, random);
  ASSERT_TRUE(stiff.encirclements.HasValue());
  EXPECT_EQ(stiff.encirclements.value, 0);
  EXPECT_TRUE(stiff.closedLoopStable);
}

}  // namespace
}  // namespace talpore
