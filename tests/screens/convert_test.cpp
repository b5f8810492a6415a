/*
 * Checks how a typed line becomes a number or is refused. Each table pairs a line with its
 * expected value, nullopt meaning refused, and a failure prints the line. ParseInteger and
 * ParseReal only accept or refuse, while ParseRealEntry also tells a number whose magnitude is out
 * of range from text that is no number. The last test holds the two real parsers to the same
 * values inside that range.
 */
#include "screens/convert.h"

#include <gtest/gtest.h>

namespace talpore {
namespace {

TEST(ParseInteger, WholeLineMustBeTheNumber) {
  struct Case {
    const char* line;
    std::optional<long> value;
  };
  // Blanks may lead but not trail. The last row is too large for a long and must be refused, not
  // clamped to the limit as strtol does.
  const Case cases[] = {
      {"3", 3},
      {" 3", 3},
      {"   0", 0},
      {"-1", -1},
      {"+2", 2},
      {"3 ", std::nullopt},
      {"", std::nullopt},
      {" ", std::nullopt},
      {"1.5", std::nullopt},
      {"2x", std::nullopt},
      {"x", std::nullopt},
      {"-", std::nullopt},
      {"1e2", std::nullopt},
      {"99999999999999999999999", std::nullopt},
  };
  for (const Case& c : cases) EXPECT_EQ(ParseInteger(c.line), c.value) << '"' << c.line << '"';
}

TEST(ParseReal, AnyDecimalOrExponentNotation) {
  struct Case {
    const char* line;
    std::optional<double> value;
  };
  // strtod would take "inf", "nan" and "0x10", and would stop quietly at the 'x' of "1x", so its
  // success alone can't mean acceptance.
  const Case cases[] = {
      {"5", 5.0},
      {"0.01", 0.01},
      {"1E-2", 0.01},
      {"1e-2", 0.01},
      {" -2.5", -2.5},
      {".5", 0.5},
      {"5.", 5.0},
      {"+3E+2", 300.0},
      {"0.001", 0.001},
      {"", std::nullopt},
      {"1x", std::nullopt},
      {"1 ", std::nullopt},
      {"E5", std::nullopt},
      {"1E", std::nullopt},
      {".", std::nullopt},
      {"1e999", std::nullopt},
      {"inf", std::nullopt},
      {"nan", std::nullopt},
      {"0x10", std::nullopt},
      {"1,5", std::nullopt},
  };
  for (const Case& c : cases) EXPECT_EQ(ParseReal(c.line), c.value) << '"' << c.line << '"';
}

TEST(ParseRealEntry, MagnitudesOutsideTheDomainAreRefusedAndSaidSo) {
  struct Case {
    const char* line;
    std::optional<double> value;
    bool outOfDomain;
  };
  // The converted value can't decide alone: "0E-999" and "1E-400" both come out as 0, but only the
  // second has a nonzero digit and is out of the domain. -0.0 compares equal to 0.0, so the sign
  // of zero is not checked.
  const Case cases[] = {
      // Inside, the bounds included; zero in every spelling.
      {"1E30", 1E30, false},
      {"-1E+30", -1E30, false},
      {"1E-30", 1E-30, false},
      {"-0.000000000000000000000000000001", -1E-30, false},
      {"2.5", 2.5, false},
      {"0", 0.0, false},
      {"-0.0", 0.0, false},
      {"0E-999", 0.0, false},
      {"000.000e5", 0.0, false},
      // Just outside, and far outside: also where strtod overflows or underflows to 0.
      {"1.0001E30", std::nullopt, true},
      {"9.999E-31", std::nullopt, true},
      {"1E300", std::nullopt, true},
      {"-1.7976931348623157E308", std::nullopt, true},
      {"1e999", std::nullopt, true},
      {"5E-324", std::nullopt, true},
      {"1E-400", std::nullopt, true},
      {"0.00000000000000000000000000000000001", std::nullopt, true},
      // Not a number at all: refused without the range.
      {"", std::nullopt, false},
      {"1E30x", std::nullopt, false},
      {"inf", std::nullopt, false},
      {"nan", std::nullopt, false},
      {"1E", std::nullopt, false},
      {"\0", std::nullopt, false},
  };
  // A plain char pointer ends at its first NUL, so the "\0" row arrives as an empty line; the NUL
  // checks after the loop pass a length of 3 instead.
  for (const Case& c : cases) {
    const RealEntry entry = ParseRealEntry(c.line);
    EXPECT_EQ(entry.value, c.value) << '"' << c.line << '"';
    EXPECT_EQ(entry.outOfDomain, c.outOfDomain) << '"' << c.line << '"';
  }
  // A line holding a NUL is never a number.
  EXPECT_FALSE(ParseRealEntry(std::string_view("1\0"
                                               "5",
                                               3))
                   .value);
  // The literal is in two pieces because "\05" written together would be one octal escape.
  EXPECT_FALSE(
      ParseReal(std::string_view("1\0"
                                 "5",
                                 3)));
}

// Everything accepted before inside the domain is still accepted, with the same value.
TEST(ParseRealEntry, AgreesWithParseRealInsideTheDomain) {
  for (const char* line : {"5", "0.01", "1E-2", " -2.5", ".5", "5.", "+3E+2", "123456789012",
                           "-7.25e-12", "1E29", "0"}) {
    EXPECT_EQ(ParseRealEntry(line).value, ParseReal(line)) << line;
  }
}

}  // namespace
}  // namespace talpore
