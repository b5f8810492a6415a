#include "frequency/axis_crossings.h"

#include <gtest/gtest.h>

#include <optional>

namespace talpore {
namespace {

// Clockwise encirclements N = Z - P, with Z and P from Routh's test or the roots by hand:
// crossings at w > 0, at w = 0 (L(0) < -1) and at w = ∞ (deg N = deg D, L(∞) < -1), and
// a crossing beside a pole 1e-4 from the axis. None where the crossings do not settle it.
TEST(AxisCrossings, CountTheEncirclementsOfMinusOne) {
  const double z = 1e-4;  // (s² + 2zs + 1)(s + 1)
  const CoeffArray resonant{1, 1 + 2 * z, 1 + 2 * z, 1};
  struct Case {
    const char* name;
    TransferFunction plant;
    double gain;
    std::optional<int> encirclements;
  } cases[] = {
      {"10/(s+1)^3: two closed-loop poles right", {0, 3, {1}, {1, 3, 3, 1}}, 10.0, 2},
      {"1/(s+1)^3: stable", {0, 3, {1}, {1, 3, 3, 1}}, 1.0, 0},
      {"2/(s-1): L(0) = -2, once counterclockwise", {0, 1, {1}, {1, -1}}, 2.0, -1},
      {"(s-2)/(s+1): L(0) = -2, closed loop 2s - 1", {1, 1, {1, -2}, {1, 1}}, 1.0, 1},
      {"-2(s+1)/(s+3): L(∞) = -2, closed loop 1 - s", {1, 1, {-2, -2}, {1, 3}}, 1.0, 1},
      {"1/((s²+2zs+1)(s+1)): unstable beside the pole", {0, 3, {1}, resonant}, 1.0, 2},
      {"1e-5/((s²+2zs+1)(s+1)): stable", {0, 3, {1}, resonant}, 1e-5, 0},
      {"8/(s+1)^3: the curve passes through -1", {0, 3, {1}, {1, 3, 3, 1}}, 8.0, std::nullopt},
      {"(s+2)/(s+2): real on the whole axis", {1, 1, {1, 2}, {1, 2}}, 3.0, std::nullopt},
      {"s^2/(s+1): improper", {2, 1, {1, 0, 0}, {1, 1}}, 1.0, std::nullopt},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(CountCrossingEncirclements(c.plant, c.gain), c.encirclements);
  }
}

}  // namespace
}  // namespace talpore
