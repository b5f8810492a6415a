// The robust method on its own: companion-matrix roots and Hessenberg eigenvalues
// against LAPACK, and its storage layout.
#include "numeric/fallback_roots.h"

#include <gtest/gtest.h>

#include <cmath>
#include <random>
#include <vector>

#include "lapack_reference.h"
#include "numeric/hessenberg_qr.h"
#include "root_layout.h"

namespace talpore {
namespace {

using testing::Cplx;
using testing::HasPairedLayout;
using testing::ReferenceEigenvalues;
using testing::ReferenceRoots;
using testing::StoredRoots;
using testing::WorstRelativeError;

// Checks StoreCompanionRoots and HessenbergEigenvalues in three ways: random inputs against
// LAPACK, fixed polynomials against roots known in closed form, and coefficients of extreme sizes
// for the layout alone. The roots go into a RootSet from a given index, HasPairedLayout checks
// that range, and StoredRoots reads them back from index 1. The generators have fixed seeds, so a
// reported trial number can be run again.
TEST(CompanionRoots, RandomPolynomialsUpToDegreeTenMatchLapack) {
  std::mt19937 engine(11);
  std::uniform_real_distribution<double> unit(-1.0, 1.0);
  for (int trial = 0; trial < 2000; ++trial) {
    // Degrees 1 to 10 take turns, 200 trials each.
    const int n = 1 + trial % 10;
    CoeffArray a{};
    for (int i = 0; i <= n; ++i) a[i] = 10 * unit(engine);
    RootSet roots;
    StoreCompanionRoots(a, n, roots, 1);
    ASSERT_TRUE(HasPairedLayout(roots, 1, n)) << "trial " << trial;
    // Random coefficients may give close roots: compare at the level both methods reach.
    EXPECT_LT(WorstRelativeError(StoredRoots(roots, n), ReferenceRoots(a, n)), 1e-7)
        << "trial " << trial;
  }
}

// The order expected here is by value, not by size: 1 comes before -2. Within a pair the positive
// imaginary part comes first.
TEST(CompanionRoots, PairsFirstThenRealsLargestFirstFromTheGivenIndex) {
  // (s − 1)(s + 2)(s² + 2s + 5)(s² + 1): reals 1, −2; pairs −1 ± 2j, 0 ± j.
  const CoeffArray a{1, 3, 6, 4, -5, 1, -10};
  RootSet roots;
  // A marker just below the start index 3; it must survive the call.
  roots.re[2] = 99.0;
  StoreCompanionRoots(a, 6, roots, 3);
  EXPECT_EQ(roots.re[2], 99.0);
  const std::vector<Cplx> expected{{0, 1}, {0, -1}, {-1, 2}, {-1, -2}, {1, 0}, {-2, 0}};
  for (int i = 0; i < 6; ++i) {
    EXPECT_NEAR(roots.re[3 + i], expected[i].real(), 1e-12) << i;
    EXPECT_NEAR(roots.im[3 + i], expected[i].imag(), 1e-12) << i;
  }
  EXPECT_TRUE(HasPairedLayout(roots, 3, 8));
}

TEST(CompanionRoots, WideRootRangesAndZeroRoots) {
  struct Case {
    int degree;
    CoeffArray coefficients;
    std::vector<Cplx> expected;
  };
  // The last polynomial has the roots 1e200 times those of t² + t + 1. Divided by its leading
  // coefficient, its constant term would be 1e100 / 1e-300 = 1e400, beyond the range of double, so
  // plain normalisation cannot work on it.
  const std::vector<Case> cases{
      {3, {1, -1e8, 1, -1e8}, {1e8, {0, 1}, {0, -1}}},  // roots beyond the search's reach
      {3,
       {1, 1e6 + 1 + 1e-6, 1e6 + 1 + 1e-6, 1},
       {-1e6, {-1e-6, 0}, {-1, 0}}},  // (s+1e6)(s+1e-6)(s+1)
      {4, {1, 2, 1, 0, 0}, {0, 0, -1, -1}},
      {2,
       {1e-300, 1e-100, 1e100},
       {{-0.5e200, 0.5e200 * std::sqrt(3.0)}, {-0.5e200, -0.5e200 * std::sqrt(3.0)}}},
  };
  for (const Case& c : cases) {
    RootSet roots;
    StoreCompanionRoots(c.coefficients, c.degree, roots, 1);
    EXPECT_TRUE(HasPairedLayout(roots, 1, c.degree));
    const std::vector<Cplx> found = StoredRoots(roots, c.degree);
    for (const Cplx& r : c.expected) {
      double nearest = 1e300;
      // std::min keeps its first argument when the distance is NaN, so a NaN root never counts as
      // near and the check below fails.
      for (const Cplx& f : found) nearest = std::min(nearest, std::abs(f - r));
      // The tolerance is relative, 1e-13 for the root -1e-6, for example. A root at zero has no
      // size to be relative to and gets 1e-7 absolute; a double root, whose copies scatter by
      // about the square root of the precision, also fits.
      EXPECT_LE(nearest, 1e-7 * std::max(std::abs(r), 1e-300) + (r == 0.0 ? 1e-7 : 0.0)) << r;
    }
  }
}

TEST(CompanionRoots, CoefficientsOfWildlyDifferentSizesGiveFiniteRoots) {
  std::mt19937 engine(21);
  std::uniform_real_distribution<double> unit(-1.0, 1.0);
  std::uniform_int_distribution<int> decade(-150, 150);
  for (int trial = 0; trial < 20000; ++trial) {
    const int n = 1 + trial % 10;
    CoeffArray a{};
    for (int i = 0; i <= n; ++i) {
      // About one coefficient in five is zero; the others reach from about 1e-150 to 1e150, so a
      // quotient of two can come near the limits of double.
      a[i] = engine() % 5 == 0 ? 0.0 : unit(engine) * std::pow(10.0, decade(engine));
    }
    // A zero leading coefficient would lower the degree, and there would be no n roots to store.
    if (a[0] == 0.0) a[0] = 1.0;
    RootSet roots;
    StoreCompanionRoots(a, n, roots, 1);
    ASSERT_TRUE(HasPairedLayout(roots, 1, n)) << "trial " << trial;
  }
}

TEST(HessenbergEigenvalues, RandomHessenbergMatricesMatchLapack) {
  std::mt19937 engine(3);
  std::uniform_real_distribution<double> unit(-1.0, 1.0);
  for (int trial = 0; trial < 500; ++trial) {
    const int n = 1 + trial % kLargestMatrix;
    SquareMatrix a{};
    std::vector<double> rowMajor(n * n, 0.0);
    for (int i = 0; i < n; ++i) {
      // Row i starts at column i - 1, the subdiagonal; everything further left stays zero from the
      // initialisation, which is what makes the matrix Hessenberg. Both copies receive the same
      // double, so the two solvers see identical input.
      for (int j = std::max(0, i - 1); j < n; ++j) rowMajor[i * n + j] = a[i][j] = unit(engine);
    }
    double re[kLargestMatrix], im[kLargestMatrix];
    HessenbergEigenvalues(a, n, re, im);
    std::vector<Cplx> found;
    // These arrays count from 0, unlike the RootSet that StoredRoots reads.
    for (int i = 0; i < n; ++i) found.emplace_back(re[i], im[i]);
    EXPECT_LT(WorstRelativeError(found, ReferenceEigenvalues(rowMajor, n)), 1e-8)
        << "trial " << trial;
  }
}

}  // namespace
}  // namespace talpore
