// The multiple-root test and the refinement of a multiple root from its scattered copies.
#include "numeric/multiple_root.h"

#include <gtest/gtest.h>

#include <cmath>

namespace talpore {
namespace {

ComplexPoly CubeOfSPlusTwo() {
  ComplexPoly cube;  // (s + 2)³
  cube.degree = 3;
  cube.coef[0] = {1, 0};
  cube.coef[1] = {6, 0};
  cube.coef[2] = {12, 0};
  cube.coef[3] = {8, 0};
  return cube;
}

TEST(MultipleRoot, TestOfTheMultiplicityToWorkingPrecision) {
  const ComplexPoly cube = CubeOfSPlusTwo();
  EXPECT_TRUE(IsMultipleRoot(cube, {-2.0, 0.0}, 3));
  EXPECT_FALSE(IsMultipleRoot(cube, {-2.0, 0.0}, 4));
  EXPECT_FALSE(IsMultipleRoot(cube, {-2.001, 0.0}, 3));
  EXPECT_TRUE(IsMultipleRoot(cube, {-2.0 * (1 + 1e-15), 0.0}, 2));
}

TEST(MultipleRoot, RefinedFromTheMeanOfItsCopies) {
  // Copies of a triple root come out about eps^(1/3) ≈ 6e-6 apart; their mean is closer.
  const Complex refined = RefineMultipleRoot(CubeOfSPlusTwo(), {-2.0 + 3e-7, 0.0}, 3);
  EXPECT_NEAR(refined.re, -2.0, 1e-15);
  EXPECT_EQ(refined.im, 0.0);
  // A start that is no multiple root at all is returned unchanged.
  const Complex far = RefineMultipleRoot(CubeOfSPlusTwo(), {5.0, 0.0}, 3);
  EXPECT_EQ(far.re, 5.0);
}

}  // namespace
}  // namespace talpore
