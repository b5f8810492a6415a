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

}  // namespace
}  // namespace talpore
