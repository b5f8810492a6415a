// Ranges, grid steps and pixel mapping of the oscillogram.
#include "time/oscillogram_layout.h"

#include <gtest/gtest.h>

#include <cmath>

namespace talpore {
namespace {

using Samples = std::array<double, kSampleCount>;

Samples Times(double duration) {
  Samples t{};
  for (int i = 0; i < kSampleCount; ++i) t[i] = i * (duration / 400.0);
  return t;
}

Samples Constant(double c) {
  Samples v{};
  v.fill(c);
  return v;
}

TEST(OscillogramLayout, GridSteps) {
  struct Case {
    double largest, step;
  } cases[] = {{0.02, 0.001}, {1.1, 0.1},  {4.0, 0.1}, {100.0, 10.0},
               {60.0, 5.0},   {0.4, 0.01}, {0.5, 0.1}, {7.3e5, 5e4}};
  for (const Case& c : cases) EXPECT_NEAR(GridStep(c.largest), c.step, 1e-12 * c.step) << c.largest;
}

// Round values and their neighbours: at the round value the step is what exact decimal
// arithmetic gives, the same as on one side of it (5 s gets what 4.99 s gets, not the
// 0.5 that 5/0.1 = 50.000000000000014 would give; log10 1000 is 3, not 2).
TEST(OscillogramLayout, GridStepsAtRoundValuesAndBesideThem) {
  struct Case {
    double largest, step;
  } cases[] = {
      {0.01, 0.001}, {0.0999, 0.01}, {0.1, 0.01},  {0.1001, 0.01}, {0.0499, 0.001}, {0.05, 0.01},
      {0.499, 0.01}, {0.5, 0.1},     {0.501, 0.1}, {0.999, 0.1},   {1, 0.1},        {1.001, 0.1},
      {4.99, 0.1},   {5, 0.1},       {5.01, 0.5},  {9.99, 0.5},    {10, 1},         {10.01, 1},
      {49.9, 1},     {50, 1},        {50.1, 5},    {99.9, 5},      {100, 10},       {100.1, 10},
      {999, 50},     {1000, 100},    {1001, 100},  {1e-7, 1e-8},   {5e-7, 1e-7},    {1e6, 1e5},
  };
  for (const Case& c : cases) EXPECT_EQ(GridStep(c.largest), c.step) << c.largest;
}

TEST(OscillogramLayout, GridLinesAreTheDecimalMultiplesOfTheStep) {
  struct Case {
    double step;
    int k;
    double line;
  } cases[] = {{0.1, 3, 0.3},     {0.1, 7, 0.7}, {0.1, -11, -1.1}, {1e-6, 3, 3e-6},
               {5e-7, 3, 1.5e-6}, {50, 7, 350},  {0.01, 10, 0.1}};
  for (const Case& c : cases) EXPECT_EQ(GridLine(c.step, c.k), c.line) << c.step << " " << c.k;
  // A 1.1 high range has no line at its top: 11 steps of 0.1 are 1.1 itself.
  EXPECT_FALSE(GridLine(0.1, 11) < 1.1);
}

TEST(OscillogramLayout, FirstOrderStepForFourSeconds) {
  const Samples t = Times(4.0);
  Samples y{};
  for (int i = 0; i < kSampleCount; ++i) y[i] = 1.0 - std::exp(-t[i]);
  const OscillogramLayout l = LayOutOscillogram(t, y, kSampleCount, 2, 1.0);
  EXPECT_DOUBLE_EQ(l.tMin, -0.4);
  EXPECT_DOUBLE_EQ(l.tMax, 4.0);
  EXPECT_NEAR(l.vMin, -(1.0 - std::exp(-4.0)) / 10.0, 1e-15);
  EXPECT_DOUBLE_EQ(l.vMax, 1.1);
  EXPECT_NEAR(l.timeGridStep, 0.1, 1e-15);
  EXPECT_NEAR(l.valueGridStep, 0.1, 1e-15);
  // tMin at column 80, tMax at 600; vMin at row 450, vMax at row 30.
  EXPECT_EQ(l.px[0], std::lround(0.4 * 520 / 4.4 + 80));
  EXPECT_EQ(l.x0, l.px[0]);
  EXPECT_EQ(l.px[400], 600);
  EXPECT_EQ(ToScreenY(l, l.vMax), 30);
  EXPECT_EQ(ToScreenY(l, l.vMin), 450);
  EXPECT_EQ(l.py[400], std::lround((y[400] - l.vMin) * -420 / (1.1 - l.vMin) + 450));
}

TEST(OscillogramLayout, ValueRangeRules) {
  const Samples t = Times(2.0);
  struct Case {
    double value;
    int kind;
    double amplitude, vMin, vMax;
  } cases[] = {
      {0.0, 1, 1.0, -1.1, 1.1},                             // all zero: -1..1 widened by a tenth
      {0.0, 2, 1.0, -1.1, 1.1},   {3.0, 1, 1.0, 0.0, 3.3},  // a constant: no spread below 0
      {0.5, 3, 5.0, -5.5, 5.5},                             // the sinusoid must fit
      {-2.0, 1, 1.0, -2.2, 0.02},                           // a tenth of the spread above 0
  };
  for (const Case& c : cases) {
    const OscillogramLayout l =
        LayOutOscillogram(t, Constant(c.value), kSampleCount, c.kind, c.amplitude);
    EXPECT_NEAR(l.vMin, c.vMin, 1e-12) << c.value << " kind " << c.kind;
    EXPECT_NEAR(l.vMax, c.vMax, 1e-12) << c.value << " kind " << c.kind;
  }
}

TEST(OscillogramLayout, ExtremeValuesNeverLeaveThePixelRange) {
  const Samples t = Times(1e308);
  Samples y{};
  for (int i = 0; i < kSampleCount; ++i) y[i] = (i % 2 ? 1e301 : -1e301);
  for (int kind : {1, 2, 3}) {
    const OscillogramLayout l = LayOutOscillogram(t, y, kSampleCount, kind, 1.7e308);
    EXPECT_TRUE(std::isfinite(l.vMin) && std::isfinite(l.vMax) && std::isfinite(l.valueGridStep));
    for (int i = 0; i < kSampleCount; ++i) {
      EXPECT_GE(l.px[i], 79);
      EXPECT_LE(l.px[i], 601);
      EXPECT_GE(l.py[i], 29);
      EXPECT_LE(l.py[i], 451);
    }
  }
  EXPECT_EQ(RoundToPixel(std::nan("")), 0);
  EXPECT_EQ(RoundToPixel(1e30), 32767);
  EXPECT_EQ(RoundToPixel(2.5), 3);
  EXPECT_EQ(RoundToPixel(-2.5), -3);
}

}  // namespace
}  // namespace talpore
