// Root finder on ill-conditioned and degenerate polynomials: the roots themselves are
// ill-determined there, so the test is the rebuilt polynomial; and a bounded stress run.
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
using testing::StoredRoots;

// Backward error of each coefficient, relative to |a0|·e_i(|r|) (the coefficient of
// a0·Π(s + |r_j|)), the natural size of what the roots can reproduce.
double WorstRebuildError(const CoeffArray& a, int n, const RootSet& roots) {
  const std::vector<Cplx> found = StoredRoots(roots, n);
  std::vector<Cplx> magnitudes;
  for (const Cplx& r : found) magnitudes.emplace_back(-std::abs(r), 0.0);
  const std::vector<Cplx> rebuilt = PolynomialFromRoots(a[0], found);
  const std::vector<Cplx> scale = PolynomialFromRoots(std::fabs(a[0]), magnitudes);
  double worst = 0.0;
  for (int i = 0; i <= n; ++i) {
    worst = std::max(worst, std::abs(rebuilt[i] - a[i]) / std::max(scale[i].real(), 1e-300));
  }
  return worst;
}

// Each deflation uses the trial factor one step before convergence, off by up to the
// search tolerance 1E-8; over three deflations that stays well inside 1E-6.
constexpr double kRebuildTolerance = 1e-6;

struct HardCase {
  const char* name;
  int degree;
  CoeffArray coefficients;
};

void PrintTo(const HardCase& c, std::ostream* os) { *os << c.name; }

class HardPolynomials : public ::testing::TestWithParam<HardCase> {};

TEST_P(HardPolynomials, GiveFiniteRootsThatRebuildThePolynomial) {
  const HardCase& c = GetParam();
  for (std::uint32_t seed = 1; seed <= 5; ++seed) {
    FixedSeedRandom random(seed);
    RootSet roots;
    ASSERT_EQ(FindRoots(c.degree, c.coefficients, roots, random), c.degree);
    EXPECT_TRUE(HasPairedLayout(roots, 1, c.degree));
    EXPECT_LT(WorstRebuildError(c.coefficients, c.degree, roots), kRebuildTolerance)
        << "seed " << seed;
  }
}

INSTANTIATE_TEST_SUITE_P(
    Table, HardPolynomials,
    ::testing::Values(
        HardCase{"SevenfoldRoot", 7, {1, 7, 21, 35, 35, 21, 7, 1}},
        HardCase{"FourfoldRootAndPair", 6, {1, 6, 15, 22, 21, 14, 3}},  // (s+1)^4 (s²+2s+3)
        HardCase{"DoubleComplexPair", 4, {1, 4, 14, 20, 25}},           // (s²+2s+5)²
        HardCase{"TripleRootAtTwo", 3, {1, -6, 12, -8}},
        HardCase{"SixRootsAtZero", 7, {1, 1, 0, 0, 0, 0, 0, 0}},
        HardCase{"SpreadCoefficients", 6, {1e-6, 1e-3, 1, 1e3, 1e6, 1e3, 1e-6}},
        HardCase{"SpreadDownward", 7, {1e6, 1e3, 1, 1e-3, 1e-6, 1e-3, 1, 1e3}},
        HardCase{"SeventhRootsOfOne", 7, {1, 0, 0, 0, 0, 0, 0, -1}},
        HardCase{"NearlyDoubleRoot", 3, {1, 3.0000001, 3.0000002, 1.0000001}},
        HardCase{"WilkinsonSeven", 7, {1, -28, 322, -1960, 6769, -13132, 13068, -5040}},
        HardCase{"EvenOnly", 6, {1, 0, 3, 0, 3, 0, 1}},  // (s²+1)³
        HardCase{"HugeCoefficients", 4, {1e300, 4e300, 6e300, 4e300, 1e300}},
        HardCase{"TinyCoefficients", 4, {1e-300, 4e-300, 6e-300, 4e-300, 1e-300}},
        // -2s²(s+1)²(s-1) nearly, with a root near 5E-31 beside the two at the origin:
        // the polish of the whole polynomial went off to a point that is no root.
        HardCase{"TinyRootBesideTheOrigin", 6, {-1.9999999999999984, -2, 2, 2, -1e-30, 0, 0}}),
    [](const auto& info) { return std::string(info.param.name); });

// Coefficients drawn from several nasty families: wide magnitudes, exact zeros, repeated
// and clustered roots, roots at zero.
CoeffArray NastyPolynomial(std::mt19937& engine, int n) {
  std::uniform_real_distribution<double> unit(-1.0, 1.0);
  std::uniform_int_distribution<int> family(0, 3), decade(-12, 12);
  CoeffArray a{};
  switch (family(engine)) {
    case 0:
      for (int i = 0; i <= n; ++i) a[i] = engine() % 4 == 0 ? 0.0 : 10 * unit(engine);
      break;
    case 1:
      for (int i = 0; i <= n; ++i) a[i] = unit(engine) * std::pow(10.0, decade(engine));
      break;
    case 2: {
      const double shared = 3 * unit(engine);
      std::vector<Cplx> roots;
      for (int i = 0; i < n; ++i) roots.emplace_back(engine() % 3 ? shared : 3 * unit(engine), 0);
      const std::vector<Cplx> p = PolynomialFromRoots(unit(engine) + 2, roots);
      for (int i = 0; i <= n; ++i) a[i] = p[i].real();
      break;
    }
    default: {
      const double scale = std::pow(10.0, 25 * decade(engine));
      for (int i = 0; i <= n; ++i) a[i] = scale * unit(engine);
    }
  }
  if (a[0] == 0.0) a[0] = 1.0;
  return a;
}

TEST(FindRoots, StressNastyPolynomialsAllGiveFiniteRootsInLayout) {
  std::mt19937 engine(77);
  FixedSeedRandom random(5);
  for (int trial = 0; trial < 100000; ++trial) {
    const int n = 1 + trial % 7;
    const CoeffArray a = NastyPolynomial(engine, n);
    RootSet roots;
    ASSERT_EQ(FindRoots(n, a, roots, random), n) << "trial " << trial;
    ASSERT_TRUE(HasPairedLayout(roots, 1, n)) << "trial " << trial;
  }
}

// Coefficients spread wider than a double's range: scaling the largest to 1 would leave
// the leading one 0, keeping the leading one normal would make the largest infinite.
// Either way the search used to meet an infinite coefficient (and its exponent overflowed).
TEST(FindRoots, CoefficientSpreadWiderThanTheDoubleRangeStaysFinite) {
  const double tiniest = 5E-324, largest = std::numeric_limits<double>::max();
  const HardCase cases[] = {
      {"5E-324 s^2 + 1E300 s + 1", 2, {tiniest, 1E300, 1}},
      {"5E-324 s^2 + 1E300", 2, {tiniest, 0, 1E300}},
      {"-5E-324 s^3 + max s^2 + 1", 3, {-tiniest, largest, 0, 1}},
      {"1E-320 s^5 + 1E305 s + 1", 5, {1E-320, 0, 0, 0, 1E305, 1}},
      {"5E-324 s^7 + max", 7, {tiniest, 0, 0, 0, 0, 0, 0, largest}},
  };
  FixedSeedRandom random(9);
  for (const HardCase& c : cases) {
    RootSet roots;
    ASSERT_EQ(FindRoots(c.degree, c.coefficients, roots, random), c.degree) << c.name;
    for (int i = 1; i <= c.degree; ++i) {
      EXPECT_TRUE(std::isfinite(roots.re[i]) && std::isfinite(roots.im[i])) << c.name << i;
    }
    EXPECT_TRUE(HasPairedLayout(roots, 1, c.degree)) << c.name;
  }
}

}  // namespace
}  // namespace talpore
