#include "numeric/real_roots.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "numeric/aberth.h"

namespace talpore {
namespace {

PowerPolynomial FromRoots(const std::vector<double>& roots, double lead = 1.0) {
  PowerPolynomial p;
  p.c[0] = lead;
  for (double r : roots) {
    PowerPolynomial factor;
    factor.degree = 1;
    factor.c[0] = -r;
    factor.c[1] = 1.0;
    p = Multiply(p, factor);
  }
  return p;
}

TEST(RealRoots, FindsEveryDistinctRealRootInTheInterval) {
  struct Case {
    const char* name;
    PowerPolynomial p;
    double lo, hi;
    std::vector<double> roots;
    double tolerance;
  } cases[] = {
      {"three simple", FromRoots({1, 2, 3}), -10, 10, {1, 2, 3}, 1e-15},
      {"interval cuts", FromRoots({1, 2, 3}), 1.5, 10, {2, 3}, 1e-15},
      {"double root touches", FromRoots({1, 1, -2}), -10, 10, {-2, 1}, 1e-7},
      {"tiny and huge", FromRoots({1e-9, 1e6}), 0, 1e7, {1e-9, 1e6}, 1e-24},
      {"none: x^2 + 1", FromRoots({}), -5, 5, {}, 0},
      // Where Newton's steps could stall or stray: a close pair, a touching root near 0, a
      // triple root, one tiny positive root beside huge negative ones (settled by the signs
      // alone), and fifteen roots spread over four decades.
      {"close pair", FromRoots({1, 1 + 1e-6, -3}), 0, 10, {1, 1 + 1e-6}, 1e-9},
      {"touching near 0", FromRoots({1e-6, 1e-6, -1}), 0, 10, {1e-6}, 1e-13},
      {"triple", FromRoots({2, 2, 2, -1}), 0, 10, {2}, 1e-5},
      {"tiny beside huge", FromRoots({1e-10, -1e8, -5}), 0, 2e8, {1e-10}, 1e-24},
      {"fifteen spread",
       FromRoots({1.0 / 128, 1.0 / 64, 1.0 / 32, 1.0 / 16, 0.125, 0.25, 0.5, 1, 2, 4, 8, 16, 32,
                  64, 128}),
       0,
       200,
       {1.0 / 128, 1.0 / 64, 1.0 / 32, 1.0 / 16, 0.125, 0.25, 0.5, 1, 2, 4, 8, 16, 32, 64, 128},
       1e-12},
      {"wilkinson 10",
       FromRoots({1, 2, 3, 4, 5, 6, 7, 8, 9, 10}),
       0,
       11,
       {1, 2, 3, 4, 5, 6, 7, 8, 9, 10},
       1e-9},
  };
  cases[4].p.degree = 2;
  cases[4].p.c = {1, 0, 1};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const RealRootList found = RealRootsBetween(c.p, c.lo, c.hi);
    ASSERT_EQ(found.count, static_cast<int>(c.roots.size()));
    for (int i = 0; i < found.count; ++i) {
      EXPECT_NEAR(found.roots[i], c.roots[i], c.tolerance * std::max(1.0, c.roots[i]));
    }
  }
}

// (x - a)^2 + b^2 times p: a pair that comes within b of the real axis at a.
PowerPolynomial WithPair(const PowerPolynomial& p, double a, double b) {
  PowerPolynomial pair;
  pair.degree = 2;
  pair.c = {a * a + b * b, -2.0 * a, 1.0};
  return Multiply(p, pair);
}

// Positive roots of high degree over (0, the root bound), where counts of sign changes on
// pieces settle simple roots, and double roots, close pairs and pairs that come near the axis
// must still be found (or told apart) as by the descent through the derivatives.
TEST(RealRoots, PositiveRootsOfHighDegreeOverTheWholeHalfLine) {
  struct Case {
    const char* name;
    PowerPolynomial p;
    std::vector<double> roots;
    std::vector<bool> signChange;
    double tolerance;
  } cases[] = {
      {"wilkinson 10", FromRoots({1, 2, 3, 4, 5, 6, 7, 8, 9, 10}),
       {1, 2, 3, 4, 5, 6, 7, 8, 9, 10}, std::vector<bool>(10, true), 1e-9},
      {"spread over twelve decades", FromRoots({1e-6, 1e-3, -1, 1, 7, -20, 1e3, 1e6}),
       {1e-6, 1e-3, 1, 7, 1e3, 1e6}, std::vector<bool>(6, true), 1e-13},
      {"pair near the axis", WithPair(FromRoots({0.5, 1.2, -3, 4, -8, 40}), 1, 1e-4),
       {0.5, 1.2, 4, 40}, std::vector<bool>(4, true), 1e-13},
      {"negative leading coefficient", FromRoots({0.25, 2, -1, -2, 3, 5, -9, 11}, -3.0),
       {0.25, 2, 3, 5, 11}, std::vector<bool>(5, true), 1e-12},
      {"double root", FromRoots({2, 2, 0.5, -1, -3, 6, -7, 9}),
       {0.5, 2, 6, 9}, {true, false, true, true}, 1e-7},
      {"close pair", FromRoots({1, 1 + 1e-5, -2, 3, -4, 5, -6, 0.1}),
       {0.1, 1, 1 + 1e-5, 3, 5}, std::vector<bool>(5, true), 1e-9},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ASSERT_GE(c.p.degree, 8);
    const RealRootList found = RealRootsBetween(c.p, 0.0, RootBound(c.p));
    ASSERT_EQ(found.count, static_cast<int>(c.roots.size()));
    for (int i = 0; i < found.count; ++i) {
      EXPECT_NEAR(found.roots[i], c.roots[i], c.tolerance * c.roots[i]) << i;
      EXPECT_EQ(found.signChange[i], c.signChange[i]) << i;
    }
  }
}

TEST(RealRoots, TellsATouchingRootFromACrossing) {
  const RealRootList found = RealRootsBetween(FromRoots({1, 1, -2}), -10, 10);
  ASSERT_EQ(found.count, 2);
  EXPECT_TRUE(found.signChange[0]);
  EXPECT_FALSE(found.signChange[1]);
}

// Degree 12 (beyond the root finder): every root is found, each conjugate pair in full.
TEST(AllRoots, DegreeTwelveWithPairsAndRepeatedRoot) {
  PowerPolynomial p = FromRoots({-1, -2, -3, -3, 0.5, 4});
  for (double w : {1.0, 2.0, 3.0}) {
    PowerPolynomial pair;
    pair.degree = 2;
    pair.c = {w * w + 0.25, 1.0, 1.0};  // roots -0.5 ± jw
    p = Multiply(p, pair);
  }
  ASSERT_EQ(p.degree, 12);
  const ComplexRootList found = AllRoots(p);
  ASSERT_EQ(found.count, 12);
  std::vector<std::complex<double>> expected = {-1, -2, -3, -3, 0.5, 4};
  for (double w : {1.0, 2.0, 3.0}) {
    expected.push_back({-0.5, w});
    expected.push_back({-0.5, -w});
  }
  std::vector<bool> taken(12, false);
  for (const auto& e : expected) {
    int best = -1;
    for (int i = 0; i < 12; ++i) {
      if (!taken[i] && (best < 0 || std::abs(found.roots[i] - e) < std::abs(found.roots[best] - e)))
        best = i;
    }
    taken[best] = true;
    // The double root -3 is found to about the square root of the precision.
    EXPECT_LT(std::abs(found.roots[best] - e), e == -3.0 ? 1e-6 : 1e-10) << e;
  }
}

}  // namespace
}  // namespace talpore
