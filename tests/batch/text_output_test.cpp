// The text pieces of the machine-readable output: shortest round-trip numbers and CSV
// quoting.
#include <gtest/gtest.h>

#include <charconv>
#include <cmath>
#include <cstring>
#include <limits>
#include <random>

#include "batch/csv_output.h"
#include "batch/number_text.h"

namespace talpore {
namespace {

TEST(TextOutput, NumbersReadBackToTheSameDoubleInTheFewestDigits) {
  const std::vector<std::pair<double, std::string>> cases = {
      {0.1, "0.1"},
      {1.0, "1"},
      {-2.5, "-2.5"},
      {1e-300, "1e-300"},
      {0.0, "0"},
      {1.0 / 3, "0.3333333333333333"},
      {123456789012345680.0, "123456789012345680"},
  };
  for (const auto& [value, text] : cases) EXPECT_EQ(ShortestText(value), text);
  std::mt19937_64 random(5);
  for (int i = 0; i < 10000; ++i) {
    const std::uint64_t bits = random();
    double x;
    std::memcpy(&x, &bits, sizeof x);
    // One pattern in 2048 on average is an infinity or a NaN, and a NaN would fail the comparison
    // even against itself.
    if (!std::isfinite(x)) continue;
    EXPECT_EQ(std::strtod(ShortestText(x).c_str(), nullptr), x);
  }
}

// The web page's build has no floating-point to_chars; its text must be the same bytes.
TEST(TextOutput, TheTextWithoutToCharsIsTheSame) {
  // 2^60 has 19 digits, more than the 17 that are enough to identify a double; the list also holds
  // the smallest subnormal and the largest finite value.
  const double edges[] = {1e16,   1e21,   1e22, 1152921504606846976.0, 1.2345678901234567e21,
                          0.0001, 1e-05,  -0.0, 123456.0, 5e-324, 1.7976931348623157e308,
                          9.5,    -1e-30, 1e30, 2.220446049250313e-16};
  for (const double x : edges) EXPECT_EQ(ShortestTextFromScientific(x), ShortestText(x)) << x;
  std::mt19937_64 random(7);
  std::uniform_real_distribution<double> exponent(-40, 40);
  for (int i = 0; i < 5000; ++i) {
    const std::uint64_t bits = random();
    double x;
    std::memcpy(&x, &bits, sizeof x);
    // Random bit patterns, and numbers of the sizes the analyses print.
    const double y = std::pow(10.0, exponent(random)) * (i % 2 ? 1 : -1);
    // Only x can be infinite or NaN, since y stays between 1e-40 and 1e40 in size; rounding y
    // gives whole numbers, and zeros of either sign when its size is below one half.
    for (const double value : {x, y, std::round(y)}) {
      if (std::isfinite(value)) {
        ASSERT_EQ(ShortestTextFromScientific(value), ShortestText(value)) << value;
      }
    }
  }
}

TEST(TextOutput, TheQuickPathForWholeNumbersWritesWhatToCharsWrites) {
  // 10000 is as long as 1e+04 and a tie goes to plain digits, while 100000 is longer than 1e+05
  // and gets the exponent; 0.5 and -1e-5 are not whole and must match too.
  std::vector<double> values = {-0.0, 0.0, 9999, -9999, 10000, -10000, 100000, 1e15, 0.5, -1e-5};
  for (int i = -20000; i <= 20000; i += 7) values.push_back(i);
  for (double v : values) {
    char got[kShortestTextRoom], want[kShortestTextRoom];
    const std::string_view gotText(got, WriteShortest(v, got) - got);
    const std::string_view wantText(want, std::to_chars(want, want + sizeof want, v).ptr - want);
    EXPECT_EQ(gotText, wantText) << v;
  }
}

TEST(TextOutput, CsvQuotesOnlyTheFieldsThatNeedIt) {
  // A comma, a quote or a line break calls for quoting, and a quote inside is doubled; the table's
  // name t does not appear in the text.
  const CsvTable table{"t", {"a", "b"}, {{"1,5", "say \"hi\""}, {"line\nend", "plain"}}};
  EXPECT_EQ(CsvText(table), "a,b\n\"1,5\",\"say \"\"hi\"\"\"\n\"line\nend\",plain\n");
}

}  // namespace
}  // namespace talpore
