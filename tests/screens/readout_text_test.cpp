/*
 * Pins the text of numbers in read-outs: six significant digits, dashes for a NaN or an infinity,
 * and complex values that lose a zero imaginary part.
 */
#include "screens/readout_text.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace talpore {
namespace {

TEST(ReadoutText, SixDigitsNoNegativeZeroNoNonFinite) {
  const struct {
    double value;
    const char* text;
  } cases[] = {{1.4142135623730951, "1.41421"}, {-0.5, "-0.5"},  {-0.0, "0"},
               {2.5e-7, "2.5e-07"},           {123456789, "1.23457e+08"},
               {std::nan(""), "--"},          {std::numeric_limits<double>::infinity(), "--"}};
  for (const auto& c : cases) EXPECT_EQ(ReadoutNumber(c.value), c.text) << c.value;
  EXPECT_EQ(ReadoutComplex(-1, std::sqrt(2.0)), "-1 + j1.41421");
  EXPECT_EQ(ReadoutComplex(0, -2), "0 - j2");
  EXPECT_EQ(ReadoutComplex(-2, 0), "-2");
  // A negative zero counts as zero here too, so no "- j0" appears.
  EXPECT_EQ(ReadoutComplex(-2, -0.0), "-2");
}

}  // namespace
}  // namespace talpore
