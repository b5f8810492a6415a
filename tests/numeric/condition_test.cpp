// Pole conditioning: nearly real poles become real, nearly equal real poles equal, both
// relative to the poles' sizes.
#include "numeric/condition.h"

#include <gtest/gtest.h>

#include <vector>

namespace talpore {
namespace {

// Runs ConditionPoles on a table of pole lists and compares the result with exact expected values.
// Each row is a ConditionCase; the parameterised test copies its poles into slots 1 to count of a
// RootSet filled with 77, conditions them in place and reads the same slots back. The slots next
// to that range keep their 77 and so show a stray write. The order of poles within a row matters,
// because merged poles take the value of the earlier one.
struct ConditionCase {
  const char* name;
  // Pairs of real and imaginary part. Both lists need the same length: the loops run over the size
  // of poles and index expected with it.
  std::vector<std::pair<double, double>> poles, expected;
};

// GoogleTest finds this by argument-dependent lookup; without it a failing parameter would be
// printed as raw bytes.
void PrintTo(const ConditionCase& c, std::ostream* os) { *os << c.name; }

class ConditionTable : public ::testing::TestWithParam<ConditionCase> {};

TEST_P(ConditionTable, GivesTheCleanedPoles) {
  const ConditionCase& c = GetParam();
  RootSet poles;
  poles.re.fill(77.0);
  poles.im.fill(77.0);
  const int count = static_cast<int>(c.poles.size());
  // The table counts from 0 and RootSet from 1, hence the shift by one.
  for (int i = 1; i <= count; ++i) std::tie(poles.re[i], poles.im[i]) = c.poles[i - 1];
  ConditionPoles(poles, count);
  for (int i = 1; i <= count; ++i) {
    // Compared exactly, not within a tolerance: merged poles must be copies of one double, and
    // poles left alone must keep their bits' value.
    EXPECT_EQ(poles.re[i], c.expected[i - 1].first) << "pole " << i;
    EXPECT_EQ(poles.im[i], c.expected[i - 1].second) << "pole " << i;
  }
  EXPECT_EQ(poles.re[0], 77.0);
  // With no poles this is slot 1, so the empty case also shows that nothing is written there.
  EXPECT_EQ(poles.re[count + 1], 77.0);
}

// Worked example for the order rows: from -1, -1.0015, -1.0028 the second pole moves to -1, and
// the third, now 0.0028 away from it, stays. Starting with -1.0015 instead, -1 joins it and
// -1.0028 is only 0.0013 away, so all three become equal. The row names become test names, so they
// must be unique and made of letters and digits.
INSTANTIATE_TEST_SUITE_P(
    Table, ConditionTable,
    ::testing::Values(
        ConditionCase{"CloseRealsTakeTheEarlierValue",
                      {{-1.00009, 0}, {-0.99991, 0}},
                      {{-1.00009, 0}, {-1.00009, 0}}},
        ConditionCase{
            "TinyImaginaryPartsBecomeZero", {{-1, 0.0004}, {-1, -0.0004}}, {{-1, 0}, {-1, 0}}},
        // The imaginary parts are cleared before real parts are compared, so the pair
        // that has just become real joins the earlier real pole.
        ConditionCase{"PairMadeRealThenJoinsAnEarlierReal",
                      {{-1.0015, 0}, {-1, 0.0004}, {-1, -0.0004}},
                      {{-1.0015, 0}, {-1.0015, 0}, {-1.0015, 0}}},
        ConditionCase{"RealPartZeroKeepsItsImaginaryPart",
                      {{0, 0.0001}, {0, -0.0001}},
                      {{0, 0.0001}, {0, -0.0001}}},
        ConditionCase{"MovedPoleIsComparedWithItsNewValue",
                      {{-1, 0}, {-1.0015, 0}, {-1.0028, 0}},
                      {{-1, 0}, {-1, 0}, {-1.0028, 0}}},
        ConditionCase{"OrderDecidesTheCommonValue",
                      {{-1.0015, 0}, {-1, 0}, {-1.0028, 0}},
                      {{-1.0015, 0}, {-1.0015, 0}, {-1.0015, 0}}},
        ConditionCase{"ComplexPairUnchanged", {{-2, 0.01}, {-2, -0.01}}, {{-2, 0.01}, {-2, -0.01}}},
        ConditionCase{"ImaginaryAtTheThresholdStays",
                      {{-2, 0.002}, {-2, -0.002}},
                      {{-2, 0.002}, {-2, -0.002}}},
        ConditionCase{"GapAtTheThresholdStays", {{-1, 0}, {-1.0025, 0}}, {{-1, 0}, {-1.0025, 0}}},
        ConditionCase{"ComplexPolesNeverMoveRealOnes",
                      {{-1, 0}, {-1.001, 0.5}, {-1.001, -0.5}},
                      {{-1, 0}, {-1.001, 0.5}, {-1.001, -0.5}}},
        ConditionCase{"SinglePoleOnlyFirstPass", {{-3, 0.001}}, {{-3, 0}}},
        // Relative rules: the same poles in other units of time are cleaned alike.
        ConditionCase{"SlowPolesCleanedAsInSeconds",
                      {{-0.001, 0}, {-0.0010015, 0}, {-0.0010028, 0}},
                      {{-0.001, 0}, {-0.001, 0}, {-0.0010028, 0}}},
        ConditionCase{"FastPolesCleanedAsInSeconds",
                      {{-1000, 0}, {-1001.5, 0}, {-1002.8, 0}},
                      {{-1000, 0}, {-1000, 0}, {-1002.8, 0}}},
        ConditionCase{"SlowDistinctPolesStayApart",
                      {{-0.0025, 0}, {-0.001, 0}},
                      {{-0.0025, 0}, {-0.001, 0}}},
        ConditionCase{"SlowPairMadeRealAsInSeconds",
                      {{-0.001, 4e-7}, {-0.001, -4e-7}},
                      {{-0.001, 0}, {-0.001, 0}}},
        ConditionCase{"NoMergeWithAPoleAtTheOrigin",
                      {{0, 0}, {-0.001, 0}, {-1e-9, 0}},
                      {{0, 0}, {-0.001, 0}, {-1e-9, 0}}},
        ConditionCase{"NoMergeAcrossTheOrigin",
                      {{1e-4, 0}, {-1e-4, 0}},
                      {{1e-4, 0}, {-1e-4, 0}}},
        ConditionCase{"NoPoles", {}, {}}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace talpore
