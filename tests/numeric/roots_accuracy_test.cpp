// Root finder against LAPACK's companion-matrix eigenvalues, on hard polynomials by
// their rebuilt coefficients, and on many random polynomials for finiteness.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <random>
#include <vector>

#include "lapack_reference.h"
#include "numeric/roots.h"
#include "root_layout.h"

namespace talpore {
namespace {

using testing::Cplx;
using testing::HasPairedLayout;
using testing::PolynomialFromRoots;
using testing::ReferenceRoots;
using testing::StoredRoots;
using testing::WorstRelativeError;

// The first factor is converged by Newton to far below the tolerance; later factors come
// from a quotient by the trial factor one step before convergence, so their roots carry an
// error of the order of the last change (below 1E-8) times their conditioning.
constexpr double kFirstPairTolerance = 1e-9;
constexpr double kDeflatedRootTolerance = 1e-6;

void ExpectMatchesReference(const CoeffArray& a, int n, std::uint32_t seed) {
  FixedSeedRandom random(seed);
  RootSet roots;
  ASSERT_EQ(FindRoots(n, a, roots, random), n);
  EXPECT_TRUE(HasPairedLayout(roots, 1, n));
  const std::vector<Cplx> reference = ReferenceRoots(a, n);
  const std::vector<Cplx> found = StoredRoots(roots, n);
  EXPECT_LT(WorstRelativeError(reference, {found.begin(), found.begin() + std::min(n, 2)}),
            kFirstPairTolerance);
  EXPECT_LT(WorstRelativeError(found, reference), kDeflatedRootTolerance);
}

struct NamedPolynomial {
  const char* name;
  int degree;
  CoeffArray coefficients;
};

void PrintTo(const NamedPolynomial& c, std::ostream* os) { *os << c.name; }

class WellSeparatedRoots : public ::testing::TestWithParam<NamedPolynomial> {};

TEST_P(WellSeparatedRoots, MatchTheReference) {
  for (std::uint32_t seed = 1; seed <= 5; ++seed) {
    ExpectMatchesReference(GetParam().coefficients, GetParam().degree, seed);
  }
}

INSTANTIATE_TEST_SUITE_P(
    Table, WellSeparatedRoots,
    ::testing::Values(
        NamedPolynomial{"Cubic", 3, {1, 6, 11, 6}},
        NamedPolynomial{"FourthRootsOfMinusOne", 4, {1, 0, 0, 0, 1}},
        NamedPolynomial{"OneToSeven", 7, {1, 28, 322, 1960, 6769, 13132, 13068, 5040}},
        NamedPolynomial{"RisingCoefficients", 5, {1, 2, 3, 4, 5, 6}},
        NamedPolynomial{"MixedSigns", 6, {3, -1, 0, 4, 0, 2, -7}},
        NamedPolynomial{"SeventhRootsOfOne", 7, {1, 0, 0, 0, 0, 0, 0, -1}},
        NamedPolynomial{"LightlyDampedPairs", 6, {1, 0.3, 10.02, 2.003, 9.0301, 1.0, 1.0}},
        NamedPolynomial{"DegreeTen", 10, {1, -1, 2, -3, 5, -8, 13, -21, 34, -55, 89}}),
    [](const auto& info) { return std::string(info.param.name); });

// Random real and complex roots at least 0.5 apart, in the range of a teaching example.
std::vector<Cplx> SeparatedRoots(std::mt19937& engine, int n) {
  std::uniform_real_distribution<double> part(-5.0, 5.0);
  std::vector<Cplx> roots;
  while (static_cast<int>(roots.size()) < n) {
    const bool pair = static_cast<int>(roots.size()) + 1 < n && engine() % 2 == 0;
    const Cplx z(part(engine), pair ? 0.3 + std::fabs(part(engine)) : 0.0);
    bool apart = true;
    for (const Cplx& r : roots)
      apart = apart && std::abs(r - z) >= 0.5 && std::abs(std::conj(r) - z) >= 0.5;
    if (!apart || (pair && z.imag() < 0.25)) continue;
    roots.push_back(z);
    if (pair) roots.push_back(std::conj(z));
  }
  return roots;
}

TEST(WellSeparatedRoots, RandomPolynomialsMatchTheReference) {
  std::mt19937 engine(2024);
  for (int trial = 0; trial < 500; ++trial) {
    const int n = 2 + trial % 6;
    const std::vector<Cplx> p = PolynomialFromRoots(1.0 + trial % 3, SeparatedRoots(engine, n));
    CoeffArray a{};
    for (int i = 0; i <= n; ++i) a[i] = p[i].real();
    ExpectMatchesReference(a, n, trial);
  }
}

TEST(FindRoots, ScalingAllCoefficientsByAPowerOfTwoChangesNoResult) {
  const CoeffArray base{3, -1, 0, 4, 0, 2, -7};
  for (int exponent : {-1000, -600, 600, 1000}) {
    CoeffArray scaled = base;
    for (double& a : scaled) a = std::ldexp(a, exponent);
    FixedSeedRandom first(9), second(9);
    RootSet expected, found;
    FindRoots(6, base, expected, first);
    FindRoots(6, scaled, found, second);
    for (int i = 1; i <= 6; ++i) {
      EXPECT_EQ(found.re[i], expected.re[i]) << exponent;
      EXPECT_EQ(found.im[i], expected.im[i]) << exponent;
    }
  }
}

TEST(FindRoots, RootsBeyondTheToleranceScaleAreStillFound) {
  struct Case {
    int degree;
    CoeffArray coefficients;
    std::vector<Cplx> expected;
  };
  const std::vector<Case> cases{
      {2, {1, -1e200, 1}, {1e200, 1e-200}},                   // x² overflows
      {3, {1, -1e200, 1, -1e200}, {1e200, {0, 1}, {0, -1}}},  // x too large for 1E-8
      {3, {1e-300, 3e-300, 2e-300, 0}, {0, -1, -2}},
      {3,
       {1e-30, 1e-30 + 1e30, 1e30 + 1e-30, 1e30},
       {-1e60, {-0.5, 0.8660254037844386}, {-0.5, -0.8660254037844386}}},
  };
  for (const Case& c : cases) {
    FixedSeedRandom random(4);
    RootSet roots;
    ASSERT_EQ(FindRoots(c.degree, c.coefficients, roots, random), c.degree);
    EXPECT_TRUE(HasPairedLayout(roots, 1, c.degree));
    const std::vector<Cplx> found = StoredRoots(roots, c.degree);
    for (const Cplx& r : c.expected) {
      double nearest = 1e300;
      for (const Cplx& f : found)
        nearest = std::min(nearest, std::abs(f - r) / std::max(1e-300, std::abs(r)));
      EXPECT_LT(nearest, 1e-9) << r;
    }
  }
}

// Roots 1E600 apart cannot all be represented: the result is still finite, the
// unrepresentable root saturated at the largest real.
TEST(FindRoots, RootsBeyondTheRangeOfARealAreSaturated) {
  FixedSeedRandom random(4);
  RootSet roots;
  ASSERT_EQ(FindRoots(2, {1e-300, 1e300, 1e300}, roots, random), 2);
  EXPECT_TRUE(HasPairedLayout(roots, 1, 2));
  EXPECT_EQ(std::fmin(roots.re[1], roots.re[2]), -std::numeric_limits<double>::max());
}

}  // namespace
}  // namespace talpore
