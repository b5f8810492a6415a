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
    if (!std::isfinite(x)) continue;
    EXPECT_EQ(std::strtod(ShortestText(x).c_str(), nullptr), x);
  }
}

TEST(TextOutput, TheQuickPathForWholeNumbersWritesWhatToCharsWrites) {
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
  const CsvTable table{"t", {"a", "b"}, {{"1,5", "say \"hi\""}, {"line\nend", "plain"}}};
  EXPECT_EQ(CsvText(table), "a,b\n\"1,5\",\"say \"\"hi\"\"\"\n\"line\nend\",plain\n");
}

}  // namespace
}  // namespace talpore
