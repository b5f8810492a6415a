/*
 * Checks the arithmetic between the extremes of a frequency response and the pixels of its charts.
 * Extremes are first rounded to scale ends, and those scales then feed the mappings of values to
 * points and the positions of grid lines. The clipping tests need no scales: they cut segments of
 * whole pixels at a frame's sides. Expected pixels are written out by hand from frames 280 pixels
 * wide and 210 high, with y growing downwards.
 */
#include "frequency/chart_scales.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <random>

namespace talpore {
namespace {

// Phases are given in degrees and stored in radians. The pulsation range is fixed at 0.01 to 100,
// four decades, so a test that needs another number of decades changes that field afterwards.
ChartScales ScalesFor(double dbMin, double dbMax, double phaseMinDeg = -10, double phaseMaxDeg = 10,
                      double magnitudeMax = 1) {
  FrequencyExtremes e;
  e.magnitudeDbMin = dbMin;
  e.magnitudeDbMax = dbMax;
  e.phaseMin = phaseMinDeg / 57.296;
  e.phaseMax = phaseMaxDeg / 57.296;
  e.magnitudeMax = magnitudeMax;
  return ComputeChartScales(e, 0.01, 100, 4);
}

TEST(ChartScales, ExtremesRoundOutwardToMultiplesOfTen) {
  struct Case {
    double dbMin, dbMax, low, high;
    int levelLines;
  };
  // Each end is the extreme over ten, truncated towards zero, then moved one step outwards: -25
  // gives -2, then -3, so -30, and -15 gives -1, then 0. Equal extremes therefore still get a span
  // of 20, never an empty scale. The level lines are the tens strictly between the ends.
  const Case cases[] = {
      {-3, -1, -10, 10, 1},  // the 0 dB line is then drawn over the one level line
      {20, 40, 10, 50, 3},
      {-25, -15, -30, 0, 2},  // top label 0, and no 0 dB line (the product is
                              // 0)
      {-35, 5, -40, 10, 4},
      {5, 5, -10, 10, 1},
      {-40, -40, -50, -30, 1},
  };
  for (const Case& c : cases) {
    const ChartScales s = ScalesFor(c.dbMin, c.dbMax);
    EXPECT_EQ(s.gainLow, c.low) << c.dbMin;
    EXPECT_EQ(s.gainHigh, c.high) << c.dbMax;
    EXPECT_EQ(LevelLineCount(s.gainLow, s.gainHigh), c.levelLines) << c.dbMin;
  }
}

// At a round value the scale is what it is just beside it on the side the rule puts it,
// not what the rounding of a binary division makes of the boundary.
TEST(ChartScales, RoundExtremesAndTheirNeighbours) {
  struct Case {
    double extreme, low, high;
  };
  // The last two values are the doubles next to 30 on either side: one step below it the quotient
  // truncates to 2 and the scale is 10 to 30, one step above it to 3 and the scale is 20 to 40.
  const Case cases[] = {{0.1, -10, 10},
                        {-0.1, -10, 10},
                        {1, -10, 10},
                        {5, -10, 10},
                        {10, 0, 20},
                        {9.999999, -10, 10},
                        {10.000001, 0, 20},
                        {-10, -20, 0},
                        {-9.999999, -10, 10},
                        {-10.000001, -20, 0},
                        {50, 40, 60},
                        {100, 90, 110},
                        {-100, -110, -90},
                        {1000, 990, 1010},
                        {999.99, 980, 1000},
                        {-1000, -1010, -990},
                        {30.000000000000004, 20, 40},
                        {29.999999999999996, 10, 30}};
  for (const Case& c : cases) {
    const ChartScales s =
        ScalesFor(c.extreme, c.extreme, c.extreme / 57.296 * 57.296, c.extreme / 57.296 * 57.296);
    EXPECT_EQ(s.gainLow, c.low) << c.extreme;
    EXPECT_EQ(s.gainHigh, c.high) << c.extreme;
  }
}

TEST(ChartScales, ThirdOrderLagPhaseScale) {
  // 1/(s+1)^3 from 0.01 over 4 decades: about -1.7 to -268.3 degrees.
  const ChartScales s = ScalesFor(-120, 0, -268.3, -1.7);
  EXPECT_EQ(s.phaseLow, -270);
  EXPECT_EQ(s.phaseHigh, 10);
  // 280 degrees make 28 steps of ten with 27 lines between them, each step 210 / 28 = 7.5 pixels
  // high.
  EXPECT_EQ(LevelLineCount(s.phaseLow, s.phaseHigh), 27);
  // The 0 degree line of the Bode phase chart lies 8 pixels below the top side.
  EXPECT_EQ(BodePhasePoint(s, s.minPulsation, 0).y, 15 + 8);
}

TEST(ChartScales, NyquistRadius) {
  const struct {
    double magnitudeMax, radius;
  } cases[] = {{0.8, 1}, {0.3, 0.3}, {0.5, 0.5}, {1, 1}, {10, 10}, {0.99, 1}};
  // 0.8 and 0.99 are raised to 1, which makes room for the whole unit circle, while 0.5 and 0.3
  // stay as they are. The cases leave open where between 0.5 and 0.8 the change comes.
  for (const auto& c : cases) {
    EXPECT_EQ(ScalesFor(0, 1, 0, 1, c.magnitudeMax).nyquistRadius, c.radius) << c.magnitudeMax;
  }
  // With R = 10 the unit circle's vertical radius is a tenth of the half-height.
  const ChartScales ten = ScalesFor(0, 20, 0, 1, 10);
  // 465 - 11 * 10.5 = 349.5 and 465 - 9 * 10.5 = 370.5 both round upwards.
  EXPECT_EQ(NyquistPoint(ten, 0, 1).y, 350);
  // Because both halves round the same way, the circle reaches 10 pixels above the centre row 360
  // but 11 below it.
  EXPECT_EQ(NyquistPoint(ten, 0, -1).y, 371);
}

TEST(ChartScales, MappingsPutTheScaleEndsOnTheFrameSides) {
  // The gain scale becomes -40 to 10, so 210 pixels cover 50 dB, and the radius becomes 1. The
  // phase scale becomes -110 to 20.
  const ChartScales s = ScalesFor(-35, 5, -100, 10, 0.8);
  EXPECT_EQ(BodeGainPoint(s, 0.01, s.gainLow), (PixelPoint{30, 225}));
  EXPECT_EQ(BodeGainPoint(s, 100, s.gainHigh), (PixelPoint{310, 15}));
  // 1 rad/s is the middle of 0.01 to 100 on a logarithmic axis, hence the middle column 170.
  EXPECT_EQ(BodeGainPoint(s, 1, 0), (PixelPoint{170, 15 + 42}));  // 10 dB = 42 px
  EXPECT_EQ(BodePhasePoint(s, 0.01, s.phaseLow), (PixelPoint{350, 225}));
  EXPECT_EQ(BodePhasePoint(s, 100, s.phaseHigh), (PixelPoint{630, 15}));
  EXPECT_EQ(NicholsPoint(s, s.phaseLow, s.gainLow), (PixelPoint{350, 465}));
  EXPECT_EQ(NicholsPoint(s, s.phaseHigh, s.gainHigh), (PixelPoint{630, 255}));
  EXPECT_EQ(NyquistPoint(s, 0, 0), (PixelPoint{170, 360}));
  EXPECT_EQ(NyquistPoint(s, -1.37, -1), (PixelPoint{30, 465}));
  EXPECT_EQ(NyquistPoint(s, 1.37, 1), (PixelPoint{310, 255}));
  // One unit of the plane: 280 / 2.74 px across, 105 px up.
  EXPECT_EQ(NyquistPoint(s, 1, 0), (PixelPoint{272, 360}));
  EXPECT_EQ(NyquistPoint(s, 0, 1), (PixelPoint{170, 255}));
}

TEST(ChartScales, PulsationGridLines) {
  ChartScales one = ScalesFor(0, 1);
  // The end pulsations still span four decades, so the expected positions hold only if the line
  // functions take their spacing from this field.
  one.decades = 1;
  EXPECT_EQ(DecadeLineX(one, 1, 30), 310);
  EXPECT_EQ(MultipleLineX(one, 2, 1, 30), 30 + 84);     // 280 log10 2 = 84.3
  EXPECT_EQ(MultipleLineX(one, 9, 1, 350), 350 + 267);  // 280 log10 9 = 267.2
  ChartScales four = ScalesFor(0, 1);
  EXPECT_EQ(DecadeLineX(four, 2, 30), 170);
  // The third decade starts after two widths of 280 / 4 = 70 pixels, which gives the 140.
  EXPECT_EQ(MultipleLineX(four, 2, 3, 30), 30 + 140 + 21);  // 70 log10 2 = 21.07
  ChartScales three = ScalesFor(0, 1);
  three.decades = 3;
  EXPECT_EQ(DecadeLineX(three, 1, 30), 30 + 93);    // 93.33
  EXPECT_EQ(DecadeLineX(three, 2, 30), 30 + 187);   // 186.67
  EXPECT_EQ(LevelLineOffset(-270, 10, 1, 210), 8);  // 7.5 rounds away from zero
  EXPECT_EQ(LevelLineOffset(-40, 10, 2, 210), 84);
}

TEST(ChartScales, NearestRoundsHalvesAwayFromZeroAndSaturates) {
  EXPECT_EQ(Nearest(2.5), 3);
  EXPECT_EQ(Nearest(-2.5), -3);
  EXPECT_EQ(Nearest(2.49), 2);
  EXPECT_EQ(Nearest(-0.4), 0);
  // Converting a double outside the range of int is undefined in C++, so such values must be
  // limited first. The tests ask only for a result beyond the 640-pixel screen on the proper side,
  // with NaN counted as large.
  EXPECT_GT(Nearest(1E300), 640);
  EXPECT_LT(Nearest(-std::numeric_limits<double>::infinity()), 0);
  EXPECT_GT(Nearest(std::numeric_limits<double>::quiet_NaN()), 640);
}

TEST(ClipSegment, KeepsOnlyThePartInsideTheFrame) {
  const PixelRect r = kBodeGainFrame;  // (30, 15) - (310, 225)
  struct Case {
    PixelPoint from, to;
    std::optional<PixelSegment> expected;
  };
  // In the sloping case y rises 230 over 300 in x: y = 15 is met at x = 20 + 10 * 300 / 230 =
  // 33.04 and y = 225 at 306.96. The segment from (0, 20) to (40, 0) is already at y = 5 when it
  // reaches x = 30, so nothing is left of it.
  const Case cases[] = {
      {{40, 20}, {300, 200}, PixelSegment{{40, 20}, {300, 200}}},
      {{30, 15}, {310, 225}, PixelSegment{{30, 15}, {310, 225}}},  // corners belong to it
      {{100, 100}, {100, -50}, PixelSegment{{100, 100}, {100, 15}}},
      {{0, 100}, {400, 100}, PixelSegment{{30, 100}, {310, 100}}},
      {{170, 0}, {170, 1000000}, PixelSegment{{170, 15}, {170, 225}}},
      {{20, 5},
       {320, 235},
       PixelSegment{{33, 15}, {307, 225}}},  // in at the top, out at the bottom
      {{0, 20}, {40, 0}, std::nullopt},      // passes the corner outside
      {{0, 0}, {20, 300}, std::nullopt},     // wholly left
      {{400, 300}, {500, 300}, std::nullopt},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(ClipSegment(r, c.from, c.to), c.expected)
        << c.from.x << "," << c.from.y << " - " << c.to.x << "," << c.to.y;
  }
}

TEST(ClipSegment, NoClippedEndLiesOutsideTheFrame) {
  std::mt19937 random(7);
  std::uniform_int_distribution<int> coordinate(-2000, 2000);
  const PixelRect r = kNyquistFrame;
  for (int n = 0; n < 20000; ++n) {
    const PixelPoint a{coordinate(random), coordinate(random)};
    const PixelPoint b{coordinate(random), coordinate(random)};
    const auto part = ClipSegment(r, a, b);
    // Coordinates reach far beyond the frame, so many segments miss it and have no ends to check;
    // whether a miss is right is settled by the table of cases above.
    if (!part) continue;
    for (const PixelPoint& p : {part->from, part->to}) {
      // The sides themselves are allowed, but a cut rounded even one pixel past them fails.
      ASSERT_GE(p.x, r.left);
      ASSERT_LE(p.x, r.right);
      ASSERT_GE(p.y, r.top);
      ASSERT_LE(p.y, r.bottom);
    }
  }
}

}  // namespace
}  // namespace talpore
