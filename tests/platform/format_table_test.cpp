// The number formats, against values worked out by hand from the rules of each format.
#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <limits>
#include <string>

#include "platform/format.h"

namespace talpore {
namespace {

struct FixedCase {
  double x;
  int width, decimals;
  std::string expected;
};

TEST(FormatFixed, TableOfCases) {
  const FixedCase cases[] = {
      {1.0, 0, 0, "1"},
      {3.14159, 8, 3, "   3.142"},
      {12.0, 5, 0, "   12"},
      {0.000123, 0, 6, "0.000123"},
      // Ties are decided on the decimal value the user sees, away from zero.
      {2.675, 0, 2, "2.68"},
      {0.125, 0, 2, "0.13"},
      {-0.125, 0, 2, "-0.13"},
      {0.5, 0, 0, "1"},
      {-0.5, 0, 0, "-1"},
      {2.5, 0, 0, "3"},
      {0.49, 3, 0, "  0"},
      {1.0049, 0, 2, "1.00"},
      // Carries through every digit.
      {99.995, 0, 2, "100.00"},
      {9.5, 0, 0, "10"},
      {-9.96, 5, 1, "-10.0"},
      {0.999, 6, 2, "  1.00"},
      // No minus sign on zero or on what rounds to zero.
      {-0.0, 6, 2, "  0.00"},
      {-0.004, 0, 2, "0.00"},
      {-0.005, 0, 2, "-0.01"},
      {-0.4, 0, 0, "0"},
      // Wider than asked when needed.
      {123456.789, 4, 1, "123456.8"},
      {-1234.5, 2, 0, "-1235"},
      {999999999999999.0, 0, 1, "999999999999999.0"},
      // From 1E15 on, fixed digits a double does not hold would flood the row.
      {1e15, 0, 1, " 1.000E+15"},
      {-1e21, 12, 1, "-1.00000E+21"},
      {1e300, 0, 0, " 1.00E+300"},
      {1e-300, 0, 3, "0.000"},
      {5e-324, 7, 2, "   0.00"},
      {1e-5, 0, 5, "0.00001"},
      {1e-5, 0, 4, "0.0000"},
      {5e-5, 0, 4, "0.0001"},
      // A negative width or decimal count is taken as zero.
      {7.25, -3, -1, "7"},
  };
  for (const FixedCase& c : cases) {
    EXPECT_EQ(FormatFixed(c.x, c.width, c.decimals), c.expected)
        << c.x << " width " << c.width << " decimals " << c.decimals;
  }
}

struct ScientificCase {
  double x;
  int width;
  std::string expected;
};

TEST(FormatScientific, TableOfCases) {
  const ScientificCase cases[] = {
      {1.0, 10, " 1.000E+00"},
      {1.0, 9, " 1.00E+00"},
      {1.0, 14, " 1.0000000E+00"},
      // Below width 8 the 8-character form is written.
      {100.0, 8, " 1.0E+02"},
      {100.0, 7, " 1.0E+02"},
      {100.0, 0, " 1.0E+02"},
      {-100.0, 3, "-1.0E+02"},
      {123456.0, 12, " 1.23456E+05"},
      {-1.5e-5, 10, "-1.500E-05"},
      {0.95, 8, " 9.5E-01"},
      // Mantissa rounding that carries moves the exponent.
      {9.9996, 10, " 1.000E+01"},
      {-9.9996, 10, "-1.000E+01"},
      {99999.0, 8, " 1.0E+05"},
      {0.995, 8, " 1.0E+00"},
      {9.9994, 10, " 9.999E+00"},
      {1.245, 9, " 1.25E+00"},
      {1.235, 9, " 1.24E+00"},
      // Zero, with or without its sign bit.
      {0.0, 10, " 0.000E+00"},
      {-0.0, 10, " 0.000E+00"},
      // A three-digit exponent takes the last decimal's place: the width holds.
      {1e100, 10, " 1.00E+100"},
      {1e300, 10, " 1.00E+300"},
      {-1e-300, 10, "-1.00E-300"},
      {-1.79e308, 9, "-1.8E+308"},
      {1e-99, 10, " 1.000E-99"},
      {9.9996e99, 10, " 1.00E+100"},
      {9.996e99, 9, " 1.0E+100"},
      {-9.996e-100, 10, " -1.00E-99"},
      // With one decimal the point goes too.
      {1e100, 8, "  1E+100"},
      {-2.5e-200, 3, " -3E-200"},
      // Denormals keep their decimal value.
      {1e-310, 10, " 1.00E-310"},
      {5e-324, 8, "  5E-324"},
      {std::numeric_limits<double>::max(), 10, " 1.80E+308"},
      // More width buys more decimals, never leading blanks.
      {2.0, 16, " 2.000000000E+00"},
  };
  for (const ScientificCase& c : cases) {
    EXPECT_EQ(FormatScientific(c.x, c.width), c.expected) << c.x << " width " << c.width;
  }
}

TEST(FormatScientific, WidthAtLeastEightFillsTheWidthExactly) {
  for (int width = 8; width <= 20; ++width) {
    for (double x : {1.0, -3.5, 1e-20, 9.99999999, 123.456, -1e100, 9.99999e-101, -5e-324,
                     -1.7976931348623157e308}) {
      EXPECT_EQ(FormatScientific(x, width).size(), static_cast<std::size_t>(width)) << x;
    }
  }
}

TEST(FormatNonFinite, AsterisksFillTheFieldInsteadOfDigits) {
  const double nan = std::numeric_limits<double>::quiet_NaN();
  const double inf = std::numeric_limits<double>::infinity();
  EXPECT_EQ(FormatFixed(nan, 6, 2), "********");
  EXPECT_EQ(FormatFixed(inf, 0, 2), "********");
  EXPECT_EQ(FormatFixed(-inf, 12, 3), "************");
  EXPECT_EQ(FormatScientific(nan, 10), "**********");
  EXPECT_EQ(FormatScientific(inf, 9), "*********");
  EXPECT_EQ(FormatScientific(-inf, 0), "********");
}

TEST(FormatInteger, FewestColumnsOrRightJustified) {
  EXPECT_EQ(FormatInteger(0), "0");
  EXPECT_EQ(FormatInteger(-42), "-42");
  EXPECT_EQ(FormatInteger(7, 3), "  7");
  EXPECT_EQ(FormatInteger(12345, 3), "12345");
  EXPECT_EQ(FormatInteger(LLONG_MIN), "-9223372036854775808");
}

}  // namespace
}  // namespace talpore
