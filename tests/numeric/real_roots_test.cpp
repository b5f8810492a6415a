#include "numeric/real_roots.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdint>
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
    const RealRootList positive = PositiveRealRoots(c.p);
    ASSERT_EQ(positive.count, found.count);
    for (int i = 0; i < found.count; ++i) EXPECT_EQ(positive.roots[i], found.roots[i]) << i;
  }
}

TEST(RealRoots, PositiveRootsOfPolynomialsWithoutAny) {
  PowerPolynomial constant, notANumber = FromRoots({2, 3});
  constant.c[0] = 4.0;
  notANumber.c[1] = std::nan("");
  EXPECT_EQ(PositiveRealRoots(constant).count, 0);
  EXPECT_EQ(PositiveRealRoots(PowerPolynomial{}).count, 0);
  EXPECT_EQ(PositiveRealRoots(FromRoots({-1, -2, -5})).count, 0);
  EXPECT_EQ(PositiveRealRoots(notANumber).count, 0);
}

PowerPolynomial Coefficients(std::vector<double> c) {
  PowerPolynomial p;
  p.degree = static_cast<int>(c.size()) - 1;
  std::copy(c.begin(), c.end(), p.c.begin());
  return p;
}

// Products of integers are exact: the coefficients are known in closed form. Beyond the
// largest degree the terms are dropped: (1 + x)^8·(1 + x)^8 keeps C(16, k) for k <= 15.
TEST(PowerProducts, ProductsAndSumsOfProductsInClosedForm) {
  const PowerPolynomial onePlusX = Coefficients({1, 1});
  PowerPolynomial eighth = Coefficients({1});
  for (int i = 0; i < 8; ++i) eighth = Multiply(eighth, onePlusX);
  const PowerPolynomial capped = Multiply(eighth, eighth);
  ASSERT_EQ(capped.degree, kLargestPowerDegree);
  double binomial = 1.0;  // C(16, k)
  for (int k = 0; k <= kLargestPowerDegree; ++k) {
    EXPECT_EQ(capped.c[k], binomial) << k;
    binomial = binomial * (16 - k) / (k + 1);
  }
  // (1 + 2x)(3 - x) - x·x·4 = 3 + 5x - 6x², sizes 3 + 7x + 6x²; without the x:
  // 3 + 5x - 6x² - 4x = 3 + x - 2x², sizes 3 + 11x + 2x².
  struct Case {
    bool timesX;
    std::vector<double> value, size;
  } cases[] = {{true, {3, 5, -6}, {3, 7, 6}}, {false, {3, 1, -2}, {3, 11, 2}}};
  const SizedPolynomial a = WithMagnitudes(Coefficients({1, 2})),
                        b = WithMagnitudes(Coefficients({3, -1})),
                        c = WithMagnitudes(Coefficients({0, 1})),
                        d = WithMagnitudes(Coefficients({4}));
  for (const Case& t : cases) {
    SCOPED_TRACE(t.timesX);
    const SizedPolynomial s = SumOfProducts(a, b, c, d, -1.0, t.timesX);
    ASSERT_EQ(s.value.degree, 2);
    ASSERT_EQ(s.size.degree, 2);
    for (int k = 0; k <= 2; ++k) {
      EXPECT_EQ(s.value.c[k], t.value[k]) << k;
      EXPECT_EQ(s.size.c[k], t.size[k]) << k;
    }
  }
}

// The two lanes side by side give each the bits the products one at a time give it, for
// the read-outs' shapes and where the degrees send it the long way (a size of another
// degree, a product beyond the largest degree).
TEST(PowerProducts, SumOfProductsHasTheBitsOfTheProductsOneAtATime) {
  auto rounded = [](int degree, double seed) {
    PowerPolynomial p;
    p.degree = degree;
    for (int k = 0; k <= degree; ++k) p.c[k] = std::sin(seed + 1.7 * k) * std::exp(0.9 * k) / 3.0;
    return p;
  };
  const PowerPolynomial e = rounded(3, 0.1), o = rounded(3, 2.3), n = rounded(7, 4.1);
  SizedPolynomial unequal = WithMagnitudes(e);
  unequal.size = Magnitudes(rounded(4, 0.7));
  struct Case {
    const char* name;
    SizedPolynomial a, b, c, d;
    double sign;
    bool timesX;
  } cases[] = {
      {"square on the axis", WithMagnitudes(e), WithMagnitudes(e), WithMagnitudes(o),
       WithMagnitudes(o), 1.0, true},
      {"cross terms", WithMagnitudes(o), WithMagnitudes(e), WithMagnitudes(e), WithMagnitudes(n),
       -1.0, false},
      {"size of another degree", unequal, WithMagnitudes(o), WithMagnitudes(e), WithMagnitudes(o),
       -1.0, true},
      {"beyond the largest degree", WithMagnitudes(n), WithMagnitudes(n), WithMagnitudes(n),
       WithMagnitudes(Multiply(n, o)), 1.0, true},
  };
  for (const Case& t : cases) {
    SCOPED_TRACE(t.name);
    PowerPolynomial second = Multiply(t.c.value, t.d.value),
                    secondSize = Multiply(t.c.size, t.d.size);
    if (t.timesX) second = TimesX(second), secondSize = TimesX(secondSize);
    const PowerPolynomial value = Add(Multiply(t.a.value, t.b.value), second, t.sign);
    const PowerPolynomial size = Add(Multiply(t.a.size, t.b.size), secondSize);
    const SizedPolynomial s = SumOfProducts(t.a, t.b, t.c, t.d, t.sign, t.timesX);
    ASSERT_EQ(s.value.degree, value.degree);
    ASSERT_EQ(s.size.degree, size.degree);
    for (int k = 0; k <= value.degree; ++k) {
      EXPECT_EQ(std::bit_cast<std::uint64_t>(s.value.c[k]),
                std::bit_cast<std::uint64_t>(value.c[k]))
          << k;
      EXPECT_EQ(std::bit_cast<std::uint64_t>(s.size.c[k]), std::bit_cast<std::uint64_t>(size.c[k]))
          << k;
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
