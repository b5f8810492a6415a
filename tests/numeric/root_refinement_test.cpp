// Roots as FindRoots returns them after its refinement: against 50-digit references,
// multiple roots as exactly equal copies, rounding-sized parts as exact zeros, and the
// same roots whatever the random starts.
#include "numeric/root_refinement.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <complex>
#include <vector>

#include "numeric/roots.h"
#include "root_layout.h"
#include "tests/support/root_references.h"

namespace talpore {
namespace {

using testing::HasPairedLayout;
using testing::ReadRootReferences;
using testing::RootReferenceCase;
using Cplx = std::complex<double>;

constexpr double kSimpleRootTolerance = 1e-13;
constexpr double kMultipleRootTolerance = 1e-10;
constexpr int kSeeds = 50;

std::vector<Cplx> Found(const RootSet& roots, int n) {
  std::vector<Cplx> values;
  for (int i = 1; i <= n; ++i) values.emplace_back(roots.re[i], roots.im[i]);
  return values;
}

// The n roots from one seed's random starts: all of them, each complex one beside its
// conjugate.
::testing::AssertionResult FindFromSeed(int n, const CoeffArray& den, std::uint32_t seed,
                                        RootSet& roots) {
  FixedSeedRandom random(seed);
  const int count = FindRoots(n, den, roots, random);
  if (count != n) return ::testing::AssertionFailure() << count << " roots found of " << n;
  return HasPairedLayout(roots, 1, n);
}

TEST(RefinedRoots, SimpleRootsMatchTheReferencesToWorkingPrecision) {
  const std::vector<RootReferenceCase> cases = ReadRootReferences();
  ASSERT_FALSE(cases.empty());
  for (const RootReferenceCase& c : cases) {
    if (!c.AllSimple()) continue;
    SCOPED_TRACE(c.name);
    for (std::uint32_t seed = 0; seed < kSeeds; ++seed) {
      RootSet roots;
      ASSERT_TRUE(FindFromSeed(c.denDegree, c.den, seed, roots)) << "seed " << seed;
      const std::vector<Cplx> found = Found(roots, c.denDegree);
      for (const auto& r : c.roots) {
        double nearest = 1e300;
        for (const Cplx& f : found) nearest = std::min(nearest, std::abs(f - r.value));
        EXPECT_LE(nearest, kSimpleRootTolerance * std::abs(r.value)) << r.value << " seed " << seed;
        // A root on an axis is found exactly on it.
        for (const Cplx& f : found) {
          if (std::abs(f - r.value) != nearest) continue;
          if (r.value.real() == 0.0) {
            EXPECT_EQ(f.real(), 0.0) << r.value << " seed " << seed;
          }
          if (r.value.imag() == 0.0) {
            EXPECT_EQ(f.imag(), 0.0) << r.value << " seed " << seed;
          }
        }
      }
    }
  }
}

TEST(RefinedRoots, MultipleRootsAreExactlyEqualCopiesNearTheReference) {
  for (const RootReferenceCase& c : ReadRootReferences()) {
    if (c.AllSimple()) continue;
    SCOPED_TRACE(c.name);
    for (std::uint32_t seed = 0; seed < kSeeds; ++seed) {
      RootSet roots;
      ASSERT_TRUE(FindFromSeed(c.denDegree, c.den, seed, roots)) << "seed " << seed;
      const std::vector<Cplx> found = Found(roots, c.denDegree);
      for (const auto& r : c.roots) {
        const auto nearest = *std::min_element(found.begin(), found.end(), [&](Cplx a, Cplx b) {
          return std::abs(a - r.value) < std::abs(b - r.value);
        });
        EXPECT_EQ(std::count(found.begin(), found.end(), nearest), r.multiplicity)
            << r.value << " seed " << seed;
        EXPECT_LE(std::abs(nearest - r.value), kMultipleRootTolerance * std::abs(r.value))
            << r.value << " seed " << seed;
        if (r.value.real() == 0.0) {
          EXPECT_EQ(nearest.real(), 0.0) << "seed " << seed;
        }
      }
    }
  }
}

// Where "zero to within the rounding" stops: a real part far below the root's size but
// well above the rounding of its computation is kept; one that is only rounding is 0.
TEST(RefinedRoots, ARealPartIsZeroOnlyWhenItIsRounding) {
  struct Case {
    const char* name;
    double sigma;  // the pair sigma ± j of (s + 1)(s² − 2σs + σ² + 1)
    bool onAxis;
  } cases[] = {{"Damped", -1e-3, false},
               {"StableByANanosecond", -1e-9, false},
               {"UnstableByANanosecond", 1e-9, false},
               {"FarBelowItsSize", -1e-12, false},
               {"OnTheAxis", 0.0, true},
               {"BelowTheCoefficientsResolution", -1e-18, true}};
  for (const Case& c : cases) {
    const double b = -2 * c.sigma, k = c.sigma * c.sigma + 1;
    const CoeffArray den{1, 1 + b, b + k, k};  // (s + 1)(s² + b·s + k)
    for (std::uint32_t seed = 0; seed < kSeeds; ++seed) {
      FixedSeedRandom random(seed);
      RootSet roots;
      ASSERT_EQ(FindRoots(3, den, roots, random), 3);
      const int pair = roots.im[1] != 0.0 ? 1 : 2;
      ASSERT_GT(roots.im[pair], 0.0) << c.name;
      if (c.onAxis) {
        EXPECT_EQ(roots.re[pair], 0.0) << c.name << " seed " << seed;
      } else {
        // within the rounding of the coefficients themselves
        EXPECT_NEAR(roots.re[pair], c.sigma, 1e-15) << c.name;
        EXPECT_EQ(roots.re[pair] < 0, c.sigma < 0) << c.name;
      }
    }
  }
}

TEST(RefinedRoots, TheSameRootsWhateverTheRandomStarts) {
  const std::vector<CoeffArray> polynomials{{1, 6, 11, 6},
                                            {1, 3, 3, 1},
                                            {1, 0, 2, 0, 1},
                                            {1, 1, 4, 4},
                                            {0.001, 0.1, 3.5, 61.0, 580.0, 3100.0, 8700.0, 9800.0},
                                            {1, 2, 2, 1}};
  for (const CoeffArray& p : polynomials) {
    int n = 10;
    while (p[n] == 0.0 && n > 0) --n;
    FixedSeedRandom first(0);
    RootSet expected;
    FindRoots(n, p, expected, first);
    std::vector<Cplx> sorted = Found(expected, n);
    const auto order = [](Cplx a, Cplx b) {
      return a.real() != b.real() ? a.real() < b.real() : a.imag() < b.imag();
    };
    std::sort(sorted.begin(), sorted.end(), order);
    for (std::uint32_t seed = 1; seed < 200; ++seed) {
      FixedSeedRandom random(seed);
      RootSet roots;
      FindRoots(n, p, roots, random);
      // The same values, and stored in the same order.
      ASSERT_EQ(Found(roots, n), Found(expected, n)) << "degree " << n << " seed " << seed;
      std::vector<Cplx> found = Found(roots, n);
      std::sort(found.begin(), found.end(), order);
      ASSERT_EQ(found, sorted) << "degree " << n << " seed " << seed;
    }
  }
}

// Badly conditioned roots, whose converged values differ from run to run by about 1e-13
// of their size: the stored roots are still the same bits from every start.
TEST(RefinedRoots, BadlyConditionedRootsAreTheSameBitsWhateverTheStart) {
  // D + K·(s + 3) with D = (s + 1)(s + 2)…(s + 7).
  const auto benchFamily = [](double k) {
    return CoeffArray{1, 28, 322, 1960, 6769, 13132, 13068 + k, 5040 + 3 * k};
  };
  const struct Case {
    const char* name;
    int degree;
    CoeffArray p;
  } cases[] = {{"K=21", 7, benchFamily(21)},
               {"K=37", 7, benchFamily(37)},
               {"K=58", 7, benchFamily(58)},
               {"(s+1)^3+85", 3, {1, 3, 3, 86}},
               {"(s+1)^3+1e-6", 3, {1, 3, 3, 1 + 1e-6}},
               {"(s+2)^4+3e-4", 4, {1, 8, 24, 32, 16 + 3e-4}}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    RootSet first;
    ASSERT_TRUE(FindFromSeed(c.degree, c.p, 0, first));
    for (std::uint32_t seed = 1; seed < 200; ++seed) {
      RootSet roots;
      ASSERT_TRUE(FindFromSeed(c.degree, c.p, seed, roots)) << "seed " << seed;
      ASSERT_TRUE(roots.re == first.re && roots.im == first.im) << "seed " << seed;
    }
  }
}

// The factor search stops on an absolute change of 1E-8, so where every root is far
// smaller than that it stops wherever it starts. Roots that are powers of two make every
// coefficient exact, so the references are the roots themselves.
TEST(RefinedRoots, RootsFarBelowTheSearchToleranceAreFoundTheSameInEveryRun) {
  const double t = 0x1p-27;  // about 7.5e-9
  struct Case {
    const char* name;
    int degree;
    CoeffArray den;
    std::vector<Cplx> roots;
  } cases[] = {
      {"ThreeReal", 3, {1, 11 * t, 26 * t * t, 16 * t * t * t}, {-t, -2 * t, -8 * t}},
      {"PairAndReal",
       3,
       {1, 6 * t, 13 * t * t, 20 * t * t * t},
       {{-t, 2 * t}, {-t, -2 * t}, -4 * t}},
      {"SevenDistinct",
       7,
       {1, 13 * t, 86 * t * t, 350 * t * t * t, 844 * t * t * t * t, 1192 * t * t * t * t * t,
        944 * t * t * t * t * t * t, 320 * t * t * t * t * t * t * t},
       {-t, -2 * t, -4 * t, {-t, t}, {-t, -t}, {-2 * t, 4 * t}, {-2 * t, -4 * t}}},
  };
  for (const Case& c : cases) {
    RootSet first;
    for (std::uint32_t seed = 0; seed < kSeeds; ++seed) {
      RootSet roots;
      ASSERT_TRUE(FindFromSeed(c.degree, c.den, seed, roots)) << c.name << " seed " << seed;
      const std::vector<Cplx> found = Found(roots, c.degree);
      for (const Cplx& r : c.roots) {
        double nearest = 1e300;
        for (const Cplx& f : found) nearest = std::min(nearest, std::abs(f - r));
        EXPECT_LE(nearest, kSimpleRootTolerance * std::abs(r))
            << c.name << " " << r << " seed " << seed;
      }
      if (seed == 0) first = roots;
      EXPECT_TRUE(roots.re == first.re && roots.im == first.im) << c.name << " seed " << seed;
    }
  }
}

// Roots far below the search's tolerance beside roots of 1E+8 and more, from coefficients
// a user may type: every root to working precision, as many copies as its multiplicity
// (those at the origin exactly 0), and the same in every run.
TEST(RefinedRoots, TinyRootsBesideHugeOnesMatchTheReferencesInEveryRun) {
  const std::vector<RootReferenceCase> cases = ReadRootReferences("spread_root_references.txt");
  ASSERT_FALSE(cases.empty());
  for (const RootReferenceCase& c : cases) {
    SCOPED_TRACE(c.name);
    RootSet first;
    for (std::uint32_t seed = 0; seed < kSeeds; ++seed) {
      RootSet roots;
      ASSERT_TRUE(FindFromSeed(c.denDegree, c.den, seed, roots)) << "seed " << seed;
      const std::vector<Cplx> found = Found(roots, c.denDegree);
      for (const auto& r : c.roots) {
        const auto near = [&](const Cplx& f) {
          return std::abs(f - r.value) <= kSimpleRootTolerance * std::abs(r.value);
        };
        EXPECT_EQ(std::count_if(found.begin(), found.end(), near), r.multiplicity)
            << r.value << " seed " << seed;
      }
      if (seed == 0) first = roots;
      EXPECT_TRUE(roots.re == first.re && roots.im == first.im) << "seed " << seed;
    }
  }
}

// Copies of a repeated pair a few digits apart, as the factor search leaves them,
// become identical, exactly conjugate pairs on the imaginary axis.
TEST(RefineRoots, NearlyEqualPairsBecomeOneRepeatedPair) {
  RootSet roots;
  roots.re = {0, 4e-9, 4e-9, -6e-9, -6e-9};
  roots.im = {0, 1.0 + 3e-9, -1.0 - 3e-9, 1.0 - 2e-9, -1.0 + 2e-9};
  RefineRoots({1, 0, 2, 0, 1}, 4, roots);  // (s² + 1)²
  for (int i = 1; i <= 4; ++i) {
    EXPECT_EQ(roots.re[i], 0.0) << i;
    EXPECT_EQ(roots.im[i], i % 2 ? 1.0 : -1.0) << i;
  }
  // Pairs 1e-3 apart are two pairs, each polished on its own.
  roots.re = {0, 1e-12, 1e-12, 0, 0};
  roots.im = {0, 1.0, -1.0, 1.001 + 1e-9, -1.001 - 1e-9};
  RefineRoots({1, 0, 1 + 1.001 * 1.001, 0, 1.001 * 1.001}, 4, roots);
  for (int i = 1; i <= 4; ++i) EXPECT_EQ(roots.re[i], 0.0) << i;
  EXPECT_NEAR(roots.im[1], 1.001, 1e-12);
  EXPECT_NEAR(roots.im[3], 1.0, 1e-12);
}

TEST(RefineRoots, ExactRootsAndTheOriginStayAsTheyAre) {
  RootSet roots;
  roots.re = {0, 0, 3, 2, 10};
  roots.im = {0, 0, 0, 0, 0};
  RefineRoots({1, -15, 56, -60, 0}, 4, roots);  // s(s − 2)(s − 3)(s − 10)
  // In the one order every run gives: the origin, then by decreasing real part.
  EXPECT_EQ(roots.re, (std::array<double, 11>{0, 0, 10, 3, 2}));
  EXPECT_EQ(roots.im, (std::array<double, 11>{}));
}

TEST(RefineRoots, NonFiniteRootsOrCoefficientsAreLeftAlone) {
  RootSet roots;
  roots.re = {0, NAN, NAN};
  roots.im = {0, NAN, NAN};
  RefineRoots({1, NAN, 1}, 2, roots);
  EXPECT_TRUE(std::isnan(roots.re[1]) && std::isnan(roots.re[2]));
}

}  // namespace
}  // namespace talpore
