/*
 * Checks the derivation of open-loop and closed-loop coefficients from an entered transfer
 * function. The tests build a SystemModel through Entered, which fills the working num and den and
 * then saves them as the entered copy. The functions under test change the working arrays in
 * place, so the results are compared with hand-computed numbers or with that saved copy.
 */
#include "model/derive.h"

#include <gtest/gtest.h>

namespace talpore {
namespace {

// G(s) = N/D with the given coefficients (highest power first), as after an entry.
SystemModel Entered(std::initializer_list<Real> num, std::initializer_list<Real> den,
                    Real gain = 1.0) {
  SystemModel model;
  model.numDegree = static_cast<int>(num.size()) - 1;
  model.denDegree = static_cast<int>(den.size()) - 1;
  std::copy(num.begin(), num.end(), model.num.begin());
  std::copy(den.begin(), den.end(), model.den.begin());
  model.feedbackGain = gain;
  // Has to come after the degrees, coefficients and gain are set, because the tests compare
  // against the numEntered and denEntered it leaves.
  SaveEnteredFunction(model);
  return model;
}

TEST(DeriveOpenLoop, ScalesTheNumeratorByTheFeedbackGain) {
  SystemModel model = Entered({2, 4}, {1, 3, 2}, 0.5);
  model.numEntered[5] = 8;  // left over from an earlier entry: scaled along, never read
  DeriveOpenLoop(model);
  EXPECT_EQ(model.num[0], 1);
  EXPECT_EQ(model.num[1], 2);
  EXPECT_EQ(model.num[5], 4);
  EXPECT_EQ(model.den, model.denEntered);
}

TEST(DeriveOpenLoop, UnitGainKeepsTheEnteredNumerator) {
  SystemModel model = Entered({3, 1}, {1, 1});
  DeriveOpenLoop(model);
  EXPECT_EQ(model.num, model.numEntered);
}

TEST(DeriveClosedLoop, ConstantNumeratorChangesOnlyTheConstantTerm) {
  SystemModel model = Entered({5}, {1, 3, 2});
  DeriveClosedLoop(model, 2.0);
  EXPECT_EQ(model.den[0], 1);
  EXPECT_EQ(model.den[1], 3);
  // 2 + 2·5 = 12.
  EXPECT_EQ(model.den[2], 12);
}

TEST(DeriveClosedLoop, EqualDegreesAddToEveryCoefficient) {
  SystemModel model = Entered({1, 2}, {3, 4});
  DeriveClosedLoop(model, 10.0);
  EXPECT_EQ(model.den[0], 13);
  EXPECT_EQ(model.den[1], 24);
}

TEST(DeriveClosedLoop, AlignsAtTheConstantTermAndLeavesHigherEntries) {
  SystemModel model = Entered({1, 1}, {1, 6, 11, 6});
  model.den[7] = 99;
  DeriveClosedLoop(model, 3.0);
  // 3·(s + 1) lands on the last two terms: 11 + 3 = 14 and 6 + 3 = 9. Index 7 lies beyond degree
  // 3, so 99 stays.
  const CoeffArray expected{1, 6, 14, 9, 0, 0, 0, 99, 0, 0, 0};
  EXPECT_EQ(model.den, expected);
}

TEST(RestoreNumerator, CopiesOnlyTheEnteredDegree) {
  SystemModel model = Entered({2, 4}, {1, 3, 2}, 3.0);
  DeriveOpenLoop(model);
  model.num[4] = 7;
  RestoreNumerator(model);
  EXPECT_EQ(model.num[0], 2);
  EXPECT_EQ(model.num[1], 4);
  EXPECT_EQ(model.num[4], 7);
}

TEST(IsDegenerateClosedLoop, OnlyWhenTheLeadingCoefficientCancels) {
  struct Case {
    std::initializer_list<Real> num, den;
    Real gain;
    bool degenerate;
  };
  // With equal degrees the leading term is den[0] + gain·num[0], for example 1 − 0.5·2 = 0. The
  // last row leaves 1e-9, so a rounding tolerance must stay below that.
  const Case cases[] = {
      {{1, 2}, {1, 1}, -1.0, true},          // s+1 - (s+2): degree drops
      {{2, 2}, {1, 1}, -0.5, true},
      {{1, 2}, {1, 1}, 1.0, false},
      {{1}, {1, 1}, -1.0, false},            // n < m: never
      {{3, 0}, {1, 5}, -1.0 / 3.0, true},    // cancels to rounding only
      {{1, 0}, {1, 5}, -1.0 + 1e-9, false},  // small but genuine leading term
  };
  for (const Case& c : cases) {
    const SystemModel model = Entered(c.num, c.den);
    EXPECT_EQ(IsDegenerateClosedLoop(model, c.gain), c.degenerate) << "gain " << c.gain;
  }
}

}  // namespace
}  // namespace talpore
