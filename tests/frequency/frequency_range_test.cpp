/*
 * Pins down when a frequency range is refused, which corner pulsations a model yields, and how the
 * value table is paged. Each range first goes through RangeMaxPulsation, which turns the decade
 * count into an upper bound, and IsRangeRefused then judges both bounds against the poles and the
 * degree. Root and pulsation arrays are filled from index 1.
 */
#include "frequency/frequency_range.h"

#include <gtest/gtest.h>

#include "frequency/frequency_table.h"

namespace talpore {
namespace {

// Roots go in from index 1 and no count is stored here, so the caller has to pass the matching
// degree alongside.
RootSet PolesOf(std::initializer_list<std::pair<double, double>> roots) {
  RootSet set;
  int i = 1;
  for (const auto& [re, im] : roots) {
    set.re[i] = re;
    set.im[i] = im;
    ++i;
  }
  return set;
}

TEST(FrequencyRange, RefusesRangesHoldingAnImaginaryAxisPole) {
  struct Case {
    RootSet poles;
    int degree;
    double minPulsation;
    int decades;
    bool refused;
  };
  const RootSet onAxis = PolesOf({{0, 1}, {0, -1}});
  // A real part of 5E-7 still counts as on the axis and 2E-6 does not, so the tolerance lies
  // between the two.
  const RootSet nearAxis = PolesOf({{5E-7, 2}, {5E-7, -2}});
  const RootSet offAxis = PolesOf({{2E-6, 2}, {2E-6, -2}});
  const RootSet origin = PolesOf({{0, 0}, {-1, 0}});
  const Case cases[] = {
      {onAxis, 2, 0.1, 2, true},    // 0.1 .. 10
      {onAxis, 2, 0.5, 1, true},    // 0.5 .. 5
      {onAxis, 2, 10, 2, false},    // 10 .. 1000
      {onAxis, 2, 1, 1, true},      // the pole on the lower bound
      {onAxis, 2, 0.1, 1, true},    // ... and on the upper bound
      {onAxis, 2, 1.01, 1, false},  // just above it
      {nearAxis, 2, 1, 1, true},   {offAxis, 2, 1, 1, false},
      {origin, 2, 1E-3, 3, false},  // a pole at the origin has no height
  };
  for (const Case& c : cases) {
    EXPECT_EQ(IsRangeRefused(c.poles, c.degree, c.minPulsation,
                             RangeMaxPulsation(c.minPulsation, c.decades)),
              c.refused)
        << c.minPulsation << " with " << c.decades << " decades";
  }
}

TEST(FrequencyRange, RefusesRangesTooWideForTheDenominatorDegree) {
  struct Case {
    int degree;
    double minPulsation;
    int decades;
    bool refused;
  };
  // The highest pulsation raised to the degree may reach 1E16 but not pass it: 190^7 is about
  // 8.9E15, 200^7 about 1.28E16.
  const Case cases[] = {
      {7, 1, 3, true},                          // 1000^7 = 1E21
      {7, 1, 2, false},                         // 100^7 = 1E14
      {7, 1.9, 2, false},                       // 190^7 < 1E16
      {7, 2, 2, true},                          // 200^7 > 1E16
      {4, 1, 4, false},                         // 1E4 is the largest for degree 4
      {4, 2, 4, true},     {2, 100, 6, false},  // 1E8 for degree 2
      {1, 1E10, 6, false},                      // 1E16 for degree 1
      {1, 2E10, 6, true},
  };
  // Real negative poles keep the axis rule out of play, so the degree limit alone decides these
  // cases.
  const RootSet stable = PolesOf({{-1, 0}, {-2, 0}, {-3, 0}, {-4, 0}, {-5, 0}, {-6, 0}, {-7, 0}});
  for (const Case& c : cases) {
    EXPECT_EQ(IsRangeRefused(stable, c.degree, c.minPulsation,
                             RangeMaxPulsation(c.minPulsation, c.decades)),
              c.refused)
        << "degree " << c.degree << " from " << c.minPulsation << ", " << c.decades;
  }
}

TEST(FrequencyRange, CornerPulsationsSpanZerosAndPoles) {
  SystemModel model;
  model.denDegree = 2;
  model.polePulsation[1] = 1;
  model.polePulsation[2] = 10;
  model.numDegree = 0;
  CornerPulsations corners = FindCornerPulsations(model);
  EXPECT_EQ(corners.smallest, 1);
  EXPECT_EQ(corners.largest, 10);

  model.numDegree = 1;  // a zero at the origin takes part with 0
  model.zeroPulsation[1] = 0;
  corners = FindCornerPulsations(model);
  EXPECT_EQ(corners.smallest, 0);
  EXPECT_EQ(corners.largest, 10);

  // The zero now lies above the pole at 10 and must set the upper corner.
  model.zeroPulsation[1] = 50;
  EXPECT_EQ(FindCornerPulsations(model).largest, 50);
}

TEST(FrequencyTable, PagesShownWhenTheUserKeepsAnsweringYes) {
  struct Case {
    int decades, pages, lastPageFirst;
  };
  const Case cases[] = {{1, 3, 81},   {2, 5, 161},  {3, 8, 281},
                        {4, 10, 361}, {5, 13, 481}, {6, 15, 561}};
  for (const Case& c : cases) {
    int first = 1, pages = 1;
    // With 40 points a page, 100 points give pages starting at 1, 41 and 81. For 200 points the
    // next start after 161 would be 201, past the end, so no empty page follows.
    while (HasNextTablePage(first, 100 * c.decades, 's')) {
      first += kTablePointsPerPage;
      ++pages;
    }
    EXPECT_EQ(pages, c.pages) << c.decades << " decades";
    EXPECT_EQ(first, c.lastPageFirst) << c.decades << " decades";
  }
  // Points remain after this page, so the answer alone stops the paging.
  EXPECT_FALSE(HasNextTablePage(1, 600, 'N'));
  EXPECT_FALSE(HasNextTablePage(1, 600, 'n'));
  EXPECT_TRUE(HasNextTablePage(1, 600, 'S'));
}

}  // namespace
}  // namespace talpore
