// The portable shortest form against the C++ library's own std::to_chars, which the web
// build cannot use: both must give the same digits, or the page would print numbers
// that differ from the terminal's.
#include <gtest/gtest.h>

#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <random>
#include <string>

#include "platform/shortest_scientific.h"

namespace talpore {
namespace {

std::string Reference(double x) {
  char buffer[64];
  const auto result = std::to_chars(buffer, buffer + sizeof buffer, x, std::chars_format::scientific);
  return std::string(buffer, result.ptr);
}

TEST(ShortestScientific, EdgeValuesMatchTheLibrary) {
  using limits = std::numeric_limits<double>;
  const double cases[] = {0.0,
                          -0.0,
                          1.0,
                          0.1,
                          -2.5,
                          1e23,  // the nearest double is below 1e23, yet "1e+23" reads back
                          5e-324,
                          limits::denorm_min(),
                          limits::min(),
                          limits::max(),
                          -limits::max(),
                          limits::epsilon(),
                          9.999999999999999e22,
                          0.3,
                          2.0 / 3.0,
                          123456789012345680.0,
                          1.7976931348623157e308,
                          4.9406564584124654e-324};
  for (double x : cases) EXPECT_EQ(ShortestScientific(x), Reference(x)) << x;
}

// Beside a power of two the rounding interval is lopsided, where a plain "print with more
// digits until it reads back" picks a longer form than the shortest.
TEST(ShortestScientific, EveryPowerOfTwoMatchesTheLibrary) {
  for (int e = -1074; e <= 1023; ++e) {
    const double x = std::ldexp(1.0, e);
    ASSERT_EQ(ShortestScientific(x), Reference(x)) << "2^" << e;
    ASSERT_EQ(ShortestScientific(-x), Reference(-x)) << "-2^" << e;
  }
}

TEST(ShortestScientific, RandomDoublesMatchTheLibrary) {
  std::mt19937_64 random(20261224);
  for (int i = 0; i < 100000; ++i) {
    const std::uint64_t bits = random();
    double x;
    std::memcpy(&x, &bits, sizeof x);
    if (!std::isfinite(x)) continue;
    ASSERT_EQ(ShortestScientific(x), Reference(x)) << std::hexfloat << x;
  }
  // Values of the size a screen shows, where the digits matter most.
  std::uniform_real_distribution<double> everyday(-1000.0, 1000.0);
  for (int i = 0; i < 100000; ++i) {
    const double x = everyday(random);
    ASSERT_EQ(ShortestScientific(x), Reference(x)) << std::hexfloat << x;
  }
}

}  // namespace
}  // namespace talpore
