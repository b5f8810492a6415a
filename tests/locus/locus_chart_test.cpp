// Ranges and pixel mapping of the root-locus chart.
#include "locus/locus_chart.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

namespace talpore {
namespace {

struct Root {
  Real re, im;
};

// One stored row per entry of `rows`; the zeros of the entered numerator in `zeros`.
SystemModel MakeLocus(const std::vector<std::vector<Root>>& rows, const std::vector<Root>& zeros) {
  // Roots and zeros go to column j + 1, so column 0 keeps its default and a reader must count from
  // 1. Rows count from 0.
  SystemModel model;
  model.numDegree = static_cast<int>(zeros.size());
  for (std::size_t j = 0; j < zeros.size(); ++j) {
    model.zeros.re[j + 1] = zeros[j].re;
    model.zeros.im[j + 1] = zeros[j].im;
  }
  for (std::size_t k = 0; k < rows.size(); ++k) {
    // The count may differ from row to row, and an empty row stores 0 and no root.
    model.locusRootCount[k] = static_cast<int>(rows[k].size());
    for (std::size_t j = 0; j < rows[k].size(); ++j) {
      model.locusRe[k][j + 1] = rows[k][j].re;
      model.locusIm[k][j + 1] = rows[k][j].im;
    }
  }
  return model;
}

struct RangeCase {
  const char* name;
  std::vector<std::vector<Root>> rows;
  std::vector<Root> zeros;
  // Listed as xMin, xMax, yMin, yMax.
  LocusRanges expected;
};

TEST(LocusChart, CaptionNamesTheLocusAndItsGainRange) {
  // The gain is passed positive for both kinds. The minus of the inverse locus belongs to the
  // fixed text, and the number follows it after a blank.
  const std::string direct = "Luogo diretto delle radici, guad. retr. da 0 a ";
  const std::string inverse = "Luogo inverso delle radici, guad. retr. da 0 a -";
  EXPECT_EQ(LocusCaption(1, 30), direct + " 3.0E+01");
  EXPECT_EQ(LocusCaption(2, 30), inverse + " 3.0E+01");
  EXPECT_EQ(LocusCaption(2, 50), inverse + " 5.0E+01");
  EXPECT_EQ(LocusCaption(1, 1000), direct + " 1.0E+03");
  EXPECT_EQ(LocusCaption(1, 0.001), direct + " 1.0E-03");
  EXPECT_EQ(LocusCaption(1, 999.9), direct + " 1.0E+03");  // one decimal: rounds up
}

TEST(LocusChart, RangesCoverZerosAndEveryStoredRootAndContainTheOrigin) {
  // An end away from zero moves out by a tenth: -3 and 6 give -3.3 and 6.6. A side without roots
  // still gets some room. Above zero it is a tenth of the widened minimum (-4 gives -4.4 and
  // 0.44), below zero a tenth of the plain maximum (2 gives -0.2 and 2.2). An axis on which every
  // value is 0 falls back to -10 to 10.
  const std::vector<RangeCase> cases = {
      {"left half-plane, real", {{{-4, 0}}, {{-1, 0}}}, {}, {-4.4, 0.44, -10, 10}},
      {"zero widens the real range", {{{-1, 0}}}, {{-5, 0}}, {-5.5, 0.55, -10, 10}},
      {"right half-plane", {{{1, 0}, {2, 0}}}, {}, {-0.2, 2.2, -10, 10}},
      {"complex pair", {{{-1, 3}, {-1, -3}}}, {}, {-1.1, 0.11, -3.3, 3.3}},
      {"upper half only", {{{-2, 0}}, {{-2, 1}}}, {}, {-2.2, 0.22, -0.1, 1.1}},
      {"both sides of both axes", {{{-3, -2}, {6, 4}}}, {}, {-3.3, 6.6, -2.2, 4.4}},
      {"everything at the origin", {{{0, 0}, {0, 0}}}, {{0, 0}}, {-10, 10, -10, 10}},
      {"no root stored at all", {{}, {}}, {}, {-10, 10, -10, 10}},
  };
  for (const RangeCase& c : cases) {
    const LocusRanges r = ComputeLocusRanges(MakeLocus(c.rows, c.zeros));
    EXPECT_NEAR(r.xMin, c.expected.xMin, 1e-12) << c.name;
    EXPECT_NEAR(r.xMax, c.expected.xMax, 1e-12) << c.name;
    EXPECT_NEAR(r.yMin, c.expected.yMin, 1e-12) << c.name;
    EXPECT_NEAR(r.yMax, c.expected.yMax, 1e-12) << c.name;
  }
}

TEST(LocusChart, RangesIgnoreColumnsBeyondTheRowsRootCount) {
  // A row whose degree dropped keeps an older value in its last column: not a root.
  SystemModel model = MakeLocus({{{-1, 0}, {-2, 0}}, {{-1.5, 0}}}, {});
  // Row 1 counts one root, so column 2 is stale. Reading it would stretch xMin to about -1.1e9 and
  // take yMax off its fallback of 10.
  model.locusRe[1][2] = -1e9;
  model.locusIm[1][2] = 1e9;
  const LocusRanges r = ComputeLocusRanges(model);
  EXPECT_NEAR(r.xMin, -2.2, 1e-12);
  EXPECT_EQ(r.yMax, 10);
}

TEST(LocusChart, PixelMappingPinsTheFrameCornersAndRoundsHalvesAway) {
  const LocusRanges r{-4.4, 0.44, -10, 10};
  // value() throws on an empty result, so the corner checks also prove that the frame's edges
  // count as inside.
  const auto corner = [&](Real re, Real im) { return ToPlotPoint(r, re, im).value(); };
  // The frame spans columns 80 to 600 and rows 30 to 450. Rows grow downwards, so the smallest
  // imaginary part lands on row 450.
  EXPECT_EQ(corner(-4.4, -10).x, 80);
  EXPECT_EQ(corner(-4.4, -10).y, 450);
  EXPECT_EQ(corner(0.44, 10).x, 600);
  EXPECT_EQ(corner(0.44, 10).y, 30);
  // (0 + 4.4) * 520 / 4.84 + 80 = 552.727...; the real axis at row 240.
  EXPECT_EQ(corner(0, 0).x, 553);
  EXPECT_EQ(corner(0, 0).y, 240);

  // With this scale the fraction reaches the rounding unchanged: 0.5 gives column 80.5, drawn at
  // 81, while 0.49 gives 80.49 and stays at 80.
  const LocusRanges unit{0, 520, 0, 420};  // one pixel per unit
  EXPECT_EQ(ToPlotPoint(unit, 0.5, 0).value().x, 81);
  EXPECT_EQ(ToPlotPoint(unit, 0, 0.5).value().y, 450);  // 449.5 rounds up
  EXPECT_EQ(ToPlotPoint(unit, 0.49, 0).value().x, 80);
}

TEST(LocusChart, PointsOutsideTheFrameOrNotNumbersAreNotPlaced) {
  // At 26 columns per unit, 10.1 would fall at 602.6, just past the edge at 600. 1e300 would not
  // fit an int pixel, and NaN compares false with both limits, so a test that only looks for
  // values beyond them would let it through.
  const LocusRanges r{-10, 10, -10, 10};
  const Real nan = std::numeric_limits<Real>::quiet_NaN();
  const Real inf = std::numeric_limits<Real>::infinity();
  for (Root p : std::vector<Root>{{10.1, 0},
                                  {-10.1, 0},
                                  {0, 10.1},
                                  {0, -10.1},
                                  {1e300, 0},
                                  {0, -1e300},
                                  {nan, 0},
                                  {0, nan},
                                  {inf, 0}})
    EXPECT_FALSE(ToPlotPoint(r, p.re, p.im).has_value()) << p.re << " " << p.im;
}

}  // namespace
}  // namespace talpore
