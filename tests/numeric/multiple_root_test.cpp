// The multiple-root test and the refinement of a multiple root from its scattered copies.
#include "numeric/multiple_root.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <sstream>
#include <string>
#include <vector>

#include "numeric/random_source.h"
#include "numeric/roots.h"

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


// Typed coefficients, as the entry reads them, through the whole root finder: a root is
// multiple only within the rounding of those coefficients. Distinct roots that double
// precision separates stay simple however close; a multiple root typed as decimals that
// binary cannot hold exactly still comes out as equal copies.
struct TypedCase {
  const char* name;
  const char* coefficients;
  std::vector<int> multiplicities;  // of the distinct roots, each member of a pair counted
};

void PrintTo(const TypedCase& c, std::ostream* os) { *os << c.name; }

class TypedMultiplicity : public ::testing::TestWithParam<TypedCase> {};

TEST_P(TypedMultiplicity, EqualCopiesOnlyWithinTheCoefficientsRounding) {
  const TypedCase& c = GetParam();
  CoeffArray a{};
  std::istringstream typed(c.coefficients);
  int degree = -1;
  for (std::string word; typed >> word;) a[++degree] = std::strtod(word.c_str(), nullptr);
  for (std::uint32_t seed : {1u, 7u, 42u}) {
    FixedSeedRandom random(seed);
    RootSet roots;
    FindRoots(degree, a, roots, random);
    std::vector<int> counts;
    std::vector<bool> seen(degree + 1, false);
    for (int i = 1; i <= degree; ++i) {
      if (seen[i]) continue;
      int count = 0;
      for (int j = i; j <= degree; ++j) {
        if (roots.re[j] == roots.re[i] && roots.im[j] == roots.im[i]) {
          seen[j] = true;
          ++count;
        }
      }
      counts.push_back(count);
    }
    std::sort(counts.begin(), counts.end());
    EXPECT_EQ(counts, c.multiplicities) << "seed " << seed;
  }
}

INSTANTIATE_TEST_SUITE_P(
    Table, TypedMultiplicity,
    ::testing::Values(
        // (s + 1)(s + 1 + d): simple roots.
        TypedCase{"ThreeMillionthsApart", "1 2.000003 1.000003", {1, 1}},
        TypedCase{"OneMillionthApart", "1 2.000001 1.000001", {1, 1}},
        TypedCase{"AThousandthApart", "1 2.001 1.001", {1, 1}},
        TypedCase{"DoubleBesideANearCopy", "1 3.000003 3.000006 1.000003", {1, 2}},
        TypedCase{"SlowPolesApart", "1 0.0035 2.5e-6", {1, 1}},
        // Multiple roots whose typed coefficients binary rounds.
        TypedCase{"DoubleAtATenth", "1 0.2 0.01", {2}},
        TypedCase{"DoubleAtAThird", "1 0.66666666666666667 0.11111111111111111", {2}},
        TypedCase{"TripleAtSevenTenths", "1 2.1 1.47 0.343", {3}},
        TypedCase{"DoubleBesideASimple", "1 0.5 0.07 0.003", {1, 2}},
        TypedCase{"DoublePair", "1 0.4 1.04 0.2 0.25", {2, 2}},
        TypedCase{"SlowDouble", "1 0.002 1e-6", {2}}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace talpore
