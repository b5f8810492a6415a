// The exact evaluation of G(jw) for machine-readable output beside the screens' own:
// the same phase branch everywhere, and the same printed digits in the table format.
#include "frequency/exact_response.h"

#include <gtest/gtest.h>

#include <cmath>
#include <complex>
#include <numbers>
#include <vector>

#include "frequency/frequency_response.h"
#include "platform/format.h"

namespace talpore {
namespace {

TransferFunction Function(const std::vector<Real>& num, const std::vector<Real>& den) {
  TransferFunction g;
  g.numDegree = static_cast<int>(num.size()) - 1;
  g.denDegree = static_cast<int>(den.size()) - 1;
  for (std::size_t i = 0; i < num.size(); ++i) g.num[i] = num[i];
  for (std::size_t i = 0; i < den.size(); ++i) g.den[i] = den[i];
  return g;
}

struct Case {
  const char* name;
  TransferFunction g;
  FrequencyRange range;
};

// Phase jumps of 2pi (1/(s+1)^4), a numerator angle of pi (-1/(s+1)), a real part of D
// exactly 0 (1/s), numerator angles in the third quadrant, a degree-7 denominator.
const std::vector<Case>& Cases() {
  static const std::vector<Case> cases = {
      {"1/s", Function({1}, {1, 0}), {0.01, 4}},
      {"-1/(s+1)", Function({-1}, {1, 1}), {0.01, 4}},
      {"1/(s+1)^3", Function({1}, {1, 3, 3, 1}), {0.01, 4}},
      {"1/(s+1)^4", Function({1}, {1, 4, 6, 4, 1}), {0.01, 4}},
      {"(-s^2-3s-1)/(s^3+s+1)", Function({-1, -3, -1}, {1, 0, 1, 1}), {0.01, 4}},
      {"(0.5s^3-s^2+2s+3)/degree 7",
       Function({0.5, -1, 2, 3},
                {1, 26.1, 139.94, 393.964, 745.0955, 857.53975, 426.33325, 34.765}),
       {0.01, 4}},
      {"(s^2+1)/(s^3+2s^2+3s+4)", Function({1, 0, 1}, {1, 2, 3, 4}), {0.1, 2}},
  };
  return cases;
}

TEST(ExactResponse, EvenAndOddPartsAreThePolynomialAtJw) {
  for (const Case& c : Cases()) {
    for (Real w : {0.01, 0.5, 1.0, 3.7, 40.0}) {
      std::complex<Real> want = 0;
      for (int i = 0; i <= c.g.denDegree; ++i) want = want * std::complex<Real>(0, w) + c.g.den[i];
      const Complex got = EvaluateOnImaginaryAxis(c.g.den, c.g.denDegree, w);
      EXPECT_LE(std::abs(std::complex<Real>(got.re, got.im) - want), 1e-14 * std::abs(want))
          << c.name << " w = " << w;
    }
  }
}

TEST(ExactResponse, SamePhaseBranchAndPrintedDigitsAsTheScreens) {
  for (const Case& c : Cases()) {
    SCOPED_TRACE(c.name);
    const FrequencyResponse screen = ComputeFrequencyResponse(c.g, c.range);
    const std::vector<ExactFrequencyPoint> table = EvaluateExactly(c.g, screen.grid);
    ASSERT_EQ(table.size(), static_cast<std::size_t>(screen.grid.pointCount));
    for (int i = 1; i <= screen.grid.pointCount; ++i) {
      const Real w = screen.grid.pulsation[i];
      const ExactFrequencyPoint exact = EvaluateExactly(c.g, w);
      // The whole grid at once gives each point's own bits.
      const ExactFrequencyPoint& fromTable = table[i - 1];
      EXPECT_EQ(fromTable.pulsation, w);
      EXPECT_EQ(fromTable.magnitudeDb, exact.magnitudeDb) << "w = " << w;
      EXPECT_EQ(fromTable.phase, exact.phase) << "w = " << w;
      EXPECT_EQ(fromTable.value.re, exact.value.re) << "w = " << w;
      EXPECT_EQ(fromTable.value.im, exact.value.im) << "w = " << w;
      EXPECT_NEAR(exact.phase, screen.phase[i], 1e-9) << "w = " << w;
      // The table writes the degrees and the decibels with four digits.
      EXPECT_EQ(FormatScientific(180 * exact.phase / std::numbers::pi, 10),
                FormatScientific(180 * screen.phase[i] / std::numbers::pi, 10))
          << "w = " << w;
      if (exact.magnitudeDb) {
        EXPECT_EQ(FormatScientific(*exact.magnitudeDb, 10),
                  FormatScientific(screen.magnitudeDb[i], 10))
            << "w = " << w;
      }
    }
  }
}

TEST(ExactResponse, AZeroOnTheAxisHasNoDecibelsAndKeepsItsPhase) {
  // N(s) = s^2 + 1 vanishes exactly at w = 1.
  const ExactFrequencyPoint p = EvaluateExactly(Function({1, 0, 1}, {1, 1}), 1.0);
  EXPECT_FALSE(p.magnitudeDb.has_value());
  EXPECT_NEAR(p.phase, -std::numbers::pi / 4, 1e-15);  // 0 minus the angle of 1 + j
  EXPECT_EQ(p.value.re, 0);
  EXPECT_EQ(p.value.im, 0);
}

// Where N, D or n·conj(d) lie on an axis or in the third quadrant the phase takes its
// branch from signs alone: the closed form of the screens' convention (each angle in
// [-pi/2, 3pi/2)), at the point alone and in every lane of a table.
TEST(ExactResponse, PhaseOnTheAxesAndInEveryQuadrant) {
  const Real pi = std::numbers::pi, a = std::atan(2.0 / 3), b = std::atan(2.0);
  struct PhaseCase {
    const char* name;
    TransferFunction g;
    Real pulsation, phase, decibels;
  };
  const PhaseCase cases[] = {
      {"1/(s^2+1): D = -3", Function({1}, {1, 0, 1}), 2, -pi, -20 * std::log10(3.0)},
      {"-1/(s^2+1): N, D on the negative axis", Function({-1}, {1, 0, 1}), 2, 0, -20 * std::log10(3.0)},
      {"1/s: D = j", Function({1}, {1, 0}), 1, -pi / 2, 0},
      {"-s: N = -j", Function({-1, 0}, {1}), 1, -pi / 2, 0},
      {"(s-1)/(s+1): n·conj(d) = 2j", Function({1, -1}, {1, 1}), 1, pi / 2, 0},
      {"1/(s^2-s+1): D = -3-2j", Function({1}, {1, -1, 1}), 2, -(pi + a), -10 * std::log10(13.0)},
      {"s^2-s+1: N = -3-2j", Function({1, -1, 1}, {1}), 2, pi + a, 10 * std::log10(13.0)},
      {"(s^2-s+1)/(s^2+1)", Function({1, -1, 1}, {1, 0, 1}), 2, a, 20 * std::log10(std::sqrt(13.0) / 3)},
      {"(s+1)/(s^2-s+1)", Function({1, 1}, {1, -1, 1}), 2, b - (pi + a), 10 * std::log10(5.0 / 13)},
      {"(1-s)/(s^2+s+1)", Function({-1, 1}, {1, 1, 1}), 2, -b - (pi - a), 10 * std::log10(5.0 / 13)},
  };
  for (const PhaseCase& c : cases) {
    SCOPED_TRACE(c.name);
    const ExactFrequencyPoint alone = EvaluateExactly(c.g, c.pulsation);
    EXPECT_NEAR(alone.phase, c.phase, 1e-15);
    ASSERT_TRUE(alone.magnitudeDb.has_value());
    EXPECT_NEAR(*alone.magnitudeDb, c.decibels, 1e-14);
    // The point in the first and the second lane of a pair, and left over after the pairs.
    FrequencyGrid grid;
    grid.pointCount = 5;
    const Real w[] = {c.pulsation, 0.3, 0.7, c.pulsation, c.pulsation};
    for (int i = 0; i < grid.pointCount; ++i) grid.pulsation[i + 1] = w[i];
    const std::vector<ExactFrequencyPoint> table = EvaluateExactly(c.g, grid);
    for (int i : {0, 3, 4}) {
      EXPECT_EQ(table[i].phase, alone.phase) << i;
      EXPECT_EQ(table[i].magnitudeDb, alone.magnitudeDb) << i;
      EXPECT_EQ(table[i].value.re, alone.value.re) << i;
      EXPECT_EQ(table[i].value.im, alone.value.im) << i;
    }
  }
}

}  // namespace
}  // namespace talpore
