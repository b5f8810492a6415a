// Root finder: exact results of simple polynomials, the single search step, and the
// handling of starting values and failed runs.
#include "numeric/roots.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "numeric/bairstow.h"
#include "root_layout.h"

namespace talpore {
namespace {

using testing::HasPairedLayout;

constexpr double kUntouched = 12345.0;

RootSet SentinelRoots() {
  RootSet roots;
  roots.re.fill(kUntouched);
  roots.im.fill(kUntouched);
  return roots;
}

struct ExactCase {
  const char* name;
  int degree;
  CoeffArray coefficients;
  std::vector<std::pair<double, double>> expected;  // in storage order
};

void PrintTo(const ExactCase& c, std::ostream* os) { *os << c.name; }

class ExactRoots : public ::testing::TestWithParam<ExactCase> {};

TEST_P(ExactRoots, InStorageOrderAndNothingElseWritten) {
  const ExactCase& c = GetParam();
  FixedSeedRandom random(1);
  RootSet roots = SentinelRoots();
  const int count = FindRoots(c.degree, c.coefficients, roots, random);
  ASSERT_EQ(count, static_cast<int>(c.expected.size()));
  for (int i = 1; i <= count; ++i) {
    EXPECT_DOUBLE_EQ(roots.re[i], c.expected[i - 1].first) << "root " << i;
    EXPECT_DOUBLE_EQ(roots.im[i], c.expected[i - 1].second) << "root " << i;
  }
  EXPECT_EQ(roots.re[0], kUntouched);
  for (int i = count + 1; i <= 10; ++i) EXPECT_EQ(roots.re[i], kUntouched) << "index " << i;
}

INSTANTIATE_TEST_SUITE_P(
    Table, ExactRoots,
    ::testing::Values(ExactCase{"Constant", 0, {5}, {}},
                      ExactCase{"ZeroPolynomial", 3, {0, 0, 0, 0}, {}},
                      ExactCase{"RootsAtZeroFirst", 3, {1, 2, 0, 0}, {{0, 0}, {0, 0}, {-2, 0}}},
                      ExactCase{"LargerRealFirst", 2, {2, -6, 4}, {{2, 0}, {1, 0}}},
                      ExactCase{"PositiveImaginaryFirst", 2, {1, 2, 5}, {{-1, 2}, {-1, -2}}},
                      ExactCase{"ZeroDiscriminant", 2, {1, 2, 1}, {{-1, 0}, {-1, 0}}},
                      ExactCase{"Linear", 1, {4, 2}, {{-0.5, 0}}},
                      ExactCase{"LeadingZerosLowerTheDegree", 3, {0, 0, 1, 3}, {{-3, 0}}},
                      ExactCase{"OnlyRootsAtZero", 3, {7, 0, 0, 0}, {{0, 0}, {0, 0}, {0, 0}}},
                      ExactCase{"ZeroThenQuadratic", 3, {1, 2, 5, 0}, {{0, 0}, {-1, 2}, {-1, -2}}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(FindRoots, CubicGivesOneFactorPairLargerFirstThenTheLastRoot) {
  for (std::uint32_t seed = 1; seed <= 20; ++seed) {
    FixedSeedRandom random(seed);
    RootSet roots;
    ASSERT_EQ(FindRoots(3, {1, 6, 11, 6}, roots, random), 3);
    EXPECT_GT(roots.re[1], roots.re[2]);
    std::vector<double> found{roots.re[1], roots.re[2], roots.re[3]};
    std::sort(found.begin(), found.end());
    EXPECT_NEAR(found[0], -3, 1e-6);
    EXPECT_NEAR(found[1], -2, 1e-6);
    EXPECT_NEAR(found[2], -1, 1e-6);
    for (int i = 1; i <= 3; ++i) EXPECT_EQ(roots.im[i], 0.0);
  }
}

TEST(FindRoots, FourthRootsOfMinusOneAreTwoPairs) {
  FixedSeedRandom random(3);
  RootSet roots;
  ASSERT_EQ(FindRoots(4, {1, 0, 0, 0, 1}, roots, random), 4);
  EXPECT_TRUE(HasPairedLayout(roots, 1, 4));
  const double h = std::sqrt(0.5);
  for (int i = 1; i <= 4; ++i) {
    EXPECT_NEAR(std::fabs(roots.re[i]), h, 1e-9);
    EXPECT_NEAR(std::fabs(roots.im[i]), h, 1e-9);
  }
  EXPECT_NE(roots.re[1], roots.re[3]);
}

TEST(FindRoots, NonFiniteCoefficientsGiveNaNRootsOfTheTrueDegree) {
  FixedSeedRandom random(1);
  RootSet roots;
  ASSERT_EQ(FindRoots(2, {1, NAN, 1}, roots, random), 2);
  EXPECT_TRUE(std::isnan(roots.re[1]) && std::isnan(roots.re[2]));
  ASSERT_EQ(FindRoots(3, {0, 1, INFINITY, 1}, roots, random), 2);
}

TEST(FactorSearchStep, OneStepOnTheCubicFromXOneYZero) {
  FactorSearchState state;
  const FactorStep step = FactorSearchStep({1, 6, 11, 6}, 3, 1.0, 0.0, state);
  EXPECT_EQ(std::vector<double>(state.quotient.begin(), state.quotient.begin() + 4),
            (std::vector<double>{1, 7, 18, 24}));
  // The last partial leaves out b[2]: 8, not 26.
  EXPECT_EQ(std::vector<double>(state.partials.begin(), state.partials.begin() + 3),
            (std::vector<double>{1, 8, 8}));
  EXPECT_DOUBLE_EQ(step.det, 56.0);
  EXPECT_DOUBLE_EQ(step.sumNew, 1.0 - 120.0 / 56.0);
  EXPECT_DOUBLE_EQ(step.productNew, 48.0 / 56.0);
  EXPECT_NEAR(step.sumNew, -1.142857, 1e-6);
  EXPECT_NEAR(step.productNew, 0.857143, 1e-6);
}

// Hands out scripted draws over and over and records every request.
class ScriptedRandom final : public RandomSource {
 public:
  explicit ScriptedRandom(std::vector<int> draws) : draws_(std::move(draws)) {}
  void Reseed() override { ++reseeds; }
  int Uniform(int n) override {
    const int value = draws_[requests.size() % draws_.size()];
    requests.push_back(n);
    return value;
  }
  int reseeds = 0;
  std::vector<int> requests;

 private:
  std::vector<int> draws_;
};

// (s − 2)(s − 3)(s − 10): the factor s² − 5s + 6 is x = 1 + 4, y = 6.
const CoeffArray kCubic{1, -15, 56, -60};

TEST(FactorSearchStarts, XIsDrawnFirstAsOnePlusADrawFromHundred) {
  ScriptedRandom random({4, 6});
  RootSet roots;
  ASSERT_EQ(SearchRoots(3, kCubic, roots, random), 3);
  EXPECT_EQ(random.reseeds, 1);
  EXPECT_EQ(random.requests, (std::vector<int>{100, 100}));  // one run: it starts on the factor
  EXPECT_EQ(roots.re[1], 3.0);
  EXPECT_EQ(roots.re[2], 2.0);
  EXPECT_EQ(roots.re[3], 10.0);
}

TEST(FactorSearchStarts, ARunWithAZeroDeterminantIsDiscardedAndRestarted) {
  // From x = 15, y = 0 the determinant is (2x − 15)(x − 15) + y = 0.
  ScriptedRandom random({14, 0, 4, 6});
  RootSet roots;
  ASSERT_EQ(SearchRoots(3, kCubic, roots, random), 3);
  EXPECT_EQ(random.requests.size(), 4u);
  EXPECT_EQ(roots.re[1], 3.0);
  EXPECT_EQ(roots.re[3], 10.0);
}

TEST(FactorSearchStarts, WhenEveryRunFailsTheRobustMethodFindsTheRoots) {
  ScriptedRandom random({14, 0});
  RootSet roots;
  ASSERT_EQ(SearchRoots(3, kCubic, roots, random), 3);
  EXPECT_EQ(random.requests.size(), 2u * kFactorSearchRuns);
  ASSERT_EQ(FindRoots(3, kCubic, roots, random), 3);
  EXPECT_NEAR(roots.re[1], 10.0, 1e-12);
  EXPECT_NEAR(roots.re[2], 3.0, 1e-12);
  EXPECT_NEAR(roots.re[3], 2.0, 1e-12);
  EXPECT_TRUE(HasPairedLayout(roots, 1, 3));
}

// Steps a run from 1 + xDraw, yDraw needs until the change falls below the tolerance.
int StepsToConverge(const CoeffArray& a, int n, int xDraw, int yDraw) {
  FactorSearchState state;
  double x = 1.0 + xDraw, y = yDraw;
  for (int step = 1; step <= 200; ++step) {
    const FactorStep next = FactorSearchStep(a, n, x, y, state);
    const double change = std::fabs(next.productNew - y) + std::fabs(next.sumNew - x);
    x = next.sumNew;
    y = next.productNew;
    if (change < kFactorTolerance) return step;
  }
  return 0;
}

TEST(FactorSearchStarts, ARunConvergingOnItsHundredthStepStillFails) {
  // (s + 1)³ converges slowly; these starts (found by a search) end on steps 100 and 99.
  const CoeffArray cubeOfOne{1, 3, 3, 1};
  ASSERT_EQ(StepsToConverge(cubeOfOne, 3, 4, 98), 100);
  ASSERT_EQ(StepsToConverge(cubeOfOne, 3, 9, 95), 99);
  RootSet roots;
  ScriptedRandom lastStep({4, 98});
  SearchRoots(3, cubeOfOne, roots, lastStep);
  EXPECT_EQ(lastStep.requests.size(), 2u * kFactorSearchRuns);  // every run discarded
  ScriptedRandom stepBefore({9, 95});
  SearchRoots(3, cubeOfOne, roots, stepBefore);
  EXPECT_EQ(stepBefore.requests.size(), 2u);
  for (int i = 1; i <= 3; ++i) EXPECT_NEAR(roots.re[i], -1.0, 1e-3);
}

// A budgeted run towards the triple root of (s + 1)³ converges only linearly and is cut
// short long before its step limit; the same start on three simple roots converges, in
// the same steps as an unbudgeted run.
TEST(FactorSearchStarts, ALinearlyConvergingRunIsCutShort) {
  const struct Case {
    CoeffArray p;
    bool cut;
  } cases[] = {{{1, 3, 3, 1}, true}, {{1, 6, 11, 6}, false}, {{1, 1, 2, 2}, false}};
  for (const Case& c : cases) {
    FactorSearchState state;
    double x = 5.0, y = 98.0;
    int steps = 0;
    bool slow = false;
    const bool converged = RunFactorSearch(c.p, 3, state, x, y, kSlowRunSteps, steps, &slow);
    EXPECT_EQ(slow, c.cut) << c.p[1];
    EXPECT_EQ(converged, !c.cut) << c.p[1];
    if (c.cut) {
      EXPECT_LT(steps, kSlowRunSteps) << c.p[1];
    } else {
      EXPECT_EQ(steps, StepsToConverge(c.p, 3, 4, 98)) << c.p[1];
    }
  }
}

// FindRoots runs the same search but hands over to the companion matrix as soon as a run
// proves slow, so it draws one start where the search alone draws all its runs; the
// triple root comes out exactly all the same.
TEST(FactorSearchStarts, ASlowRunHandsOverAtOnce) {
  const CoeffArray cubeOfOne{1, 3, 3, 1};
  for (const std::vector<int>& draws : {std::vector<int>{4, 98}, {9, 95}, {14, 0}}) {
    ScriptedRandom random(draws);
    RootSet roots;
    ASSERT_EQ(FindRoots(3, cubeOfOne, roots, random), 3);
    EXPECT_EQ(random.requests.size(), 2u) << draws[0];
    for (int i = 1; i <= 3; ++i) {
      EXPECT_EQ(roots.re[i], -1.0);
      EXPECT_EQ(roots.im[i], 0.0);
    }
  }
}

TEST(FindRoots, ReseedsAtEveryCall) {
  ScriptedRandom random({4, 6});
  RootSet roots;
  FindRoots(3, kCubic, roots, random);
  FindRoots(0, {1}, roots, random);
  EXPECT_EQ(random.reseeds, 2);
}

}  // namespace
}  // namespace talpore
