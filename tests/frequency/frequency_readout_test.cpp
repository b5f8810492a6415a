#include "frequency/frequency_readout.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

namespace talpore {
namespace {

// 1/(s + 1) at w = 1: 1/(1 + j) = 0.5 - j0.5, -10·log10 2 dB, -45°; |1 + F| = √2.5.
TEST(FrequencyReadout, FirstOrderAtItsCorner) {
  const TransferFunction f{0, 1, {1}, {1, 1}};
  const FrequencyReadout r = ReadFrequencyAt(f, 1.0);
  ASSERT_TRUE(r.magnitudeDb.has_value());
  EXPECT_NEAR(*r.magnitudeDb, -10 * std::log10(2.0), 1e-14);
  EXPECT_NEAR(r.magnitude, std::sqrt(0.5), 1e-15);
  EXPECT_NEAR(r.phaseDegrees, -45.0, 1e-13);
  EXPECT_NEAR(r.value.re, 0.5, 1e-15);
  EXPECT_NEAR(r.value.im, -0.5, 1e-15);
  EXPECT_NEAR(r.distanceToMinusOne, std::sqrt(2.5), 1e-15);
  const std::vector<std::string> lines = FrequencyReadoutLines(r, {0.5, 2}, DefaultTexts());
  EXPECT_EQ(lines[0], "ω = 1 rad/s   modulo = -3.0103 dB (0.707107)   fase = -45°");
  EXPECT_EQ(lines[1], "Re = 0.5   Im = -0.5   distanza da -1 = 1.58114");
  EXPECT_EQ(lines[2], "distanza minima da -1 = 0.5 a ω = 2 rad/s");
}

// A pair with ζ = 0.1: the grid point of the largest gain is within a grid step of
// wr = wn·√(1 - 2ζ²), and reads at most the resonance peak 1/(2ζ√(1 - ζ²)).
TEST(FrequencyReadout, GainPeakOfALightlyDampedPairIsItsResonance) {
  for (const double wn : {0.3, 1.0, 20.0}) {
    SCOPED_TRACE(wn);
    const double zeta = 0.1;
    const TransferFunction f{0, 2, {wn * wn}, {1, 2 * zeta * wn, wn * wn}};
    const FrequencyGrid grid = MakeFrequencyGrid(wn / 10, 2);
    int peak = 1;
    for (int i = 2; i <= grid.pointCount; ++i) {
      if (*ReadFrequencyAt(f, grid.pulsation[i]).magnitudeDb >
          *ReadFrequencyAt(f, grid.pulsation[peak]).magnitudeDb)
        peak = i;
    }
    const FrequencyReadout r = ReadFrequencyAt(f, grid.pulsation[peak]);
    const double wr = wn * std::sqrt(1 - 2 * zeta * zeta);
    const double step = grid.pulsation[peak + 1] - grid.pulsation[peak];
    EXPECT_NEAR(r.pulsation, wr, step);
    const double mr = 1 / (2 * zeta * std::sqrt(1 - zeta * zeta));
    EXPECT_LE(r.magnitude, mr * (1 + 1e-15));
    EXPECT_GT(r.magnitude, 0.99 * mr);
    // At wn itself exactly 1/(2ζ) and -90°.
    const FrequencyReadout atWn = ReadFrequencyAt(f, wn);
    EXPECT_NEAR(atWn.magnitude, 1 / (2 * zeta), 1e-13);
    EXPECT_NEAR(atWn.phaseDegrees, -90.0, 1e-12);
  }
}

// L = 1/(s(s + 1)): |1 + L|² = (x² - x + 1)/(x² + x) with x = w², least where
// 2x² - 2x - 1 = 0, x = (1 + √3)/2.
TEST(FrequencyReadout, ModulusMarginOfAnIntegratorLoop) {
  const TransferFunction f{0, 2, {1}, {1, 1, 0}};
  const ModulusMargin m = FindModulusMargin(f, MakeFrequencyGrid(0.1, 3));
  const double x = (1 + std::sqrt(3.0)) / 2;
  EXPECT_NEAR(m.pulsation, std::sqrt(x), 1e-7);
  EXPECT_NEAR(m.distance, std::sqrt((x * x - x + 1) / (x * x + x)), 1e-14);
}

// Where the distance only falls, the least is at the end of the range.
TEST(FrequencyReadout, ModulusMarginAtTheEndOfAMonotoneCurve) {
  const TransferFunction f{0, 1, {1}, {1, 1}};  // |1 + F|² = (w² + 4)/(w² + 1)
  const ModulusMargin m = FindModulusMargin(f, MakeFrequencyGrid(0.01, 2));
  EXPECT_NEAR(m.pulsation, 1.0, 1e-12);
  EXPECT_NEAR(m.distance, std::sqrt(2.5), 1e-14);
}

TEST(FrequencyReadout, PulsationBetweenGridPointsIsGeometric) {
  const FrequencyGrid grid = MakeFrequencyGrid(1, 1);
  const double a = grid.pulsation[10], b = grid.pulsation[11];
  EXPECT_NEAR(PulsationBetween(grid, 10, 0.5), std::sqrt(a * b), 1e-14);
  EXPECT_EQ(PulsationBetween(grid, 10, 0), a);
  EXPECT_EQ(PulsationBetween(grid, 10, 1), b);
  EXPECT_EQ(PulsationBetween(grid, grid.pointCount, 0.5), grid.pulsation[grid.pointCount]);
}

TEST(FrequencyReadout, DifferencesBetweenTwoPins) {
  const TransferFunction f{0, 1, {1}, {1, 1}};
  const std::string line = FrequencyDifferenceLine(ReadFrequencyAt(f, 1), ReadFrequencyAt(f, 1e9), DefaultTexts());
  // From -3.0103 dB, -45° to about -180 dB, -90°.
  EXPECT_EQ(line, "Δω = 1e+09 rad/s   ΔdB = -176.99   Δfase = -45°");
}

}  // namespace
}  // namespace talpore
