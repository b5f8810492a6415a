#include "screens/convert.h"

#include <gtest/gtest.h>

namespace talpore {
namespace {

TEST(ParseInteger, WholeLineMustBeTheNumber) {
  struct Case {
    const char* line;
    std::optional<long> value;
  };
  const Case cases[] = {
      {"3", 3}, {" 3", 3}, {"   0", 0}, {"-1", -1}, {"+2", 2},
      {"3 ", std::nullopt}, {"", std::nullopt}, {" ", std::nullopt}, {"1.5", std::nullopt},
      {"2x", std::nullopt}, {"x", std::nullopt}, {"-", std::nullopt}, {"1e2", std::nullopt},
      {"99999999999999999999999", std::nullopt},
  };
  for (const Case& c : cases) EXPECT_EQ(ParseInteger(c.line), c.value) << '"' << c.line << '"';
}

TEST(ParseReal, AnyDecimalOrExponentNotation) {
  struct Case {
    const char* line;
    std::optional<double> value;
  };
  const Case cases[] = {
      {"5", 5.0}, {"0.01", 0.01}, {"1E-2", 0.01}, {"1e-2", 0.01}, {" -2.5", -2.5},
      {".5", 0.5}, {"5.", 5.0}, {"+3E+2", 300.0}, {"0.001", 0.001},
      {"", std::nullopt}, {"1x", std::nullopt}, {"1 ", std::nullopt}, {"E5", std::nullopt},
      {"1E", std::nullopt}, {".", std::nullopt}, {"1e999", std::nullopt}, {"inf", std::nullopt},
      {"nan", std::nullopt}, {"0x10", std::nullopt}, {"1,5", std::nullopt},
  };
  for (const Case& c : cases) EXPECT_EQ(ParseReal(c.line), c.value) << '"' << c.line << '"';
}

}  // namespace
}  // namespace talpore
