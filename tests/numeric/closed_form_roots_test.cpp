// Degree 1 and 2 in closed form, against roots known exactly: the cases where the
// textbook formula cancels, scaled coefficients, rounding-sized real parts, and the close
// roots it leaves to the multiple-root test.
#include "numeric/closed_form_roots.h"

#include <gtest/gtest.h>

#include <cmath>
#include <complex>
#include <string>
#include <vector>

#include "numeric/roots.h"

namespace talpore {
namespace {

using Cplx = std::complex<double>;

// Two units in the last place of the reference.
::testing::AssertionResult Near(Cplx found, Cplx expected) {
  if (std::abs(found - expected) <= 4.5e-16 * std::abs(expected)) {
    return ::testing::AssertionSuccess();
  }
  return ::testing::AssertionFailure() << found << " against " << expected;
}

struct Case {
  std::string name;
  int degree;
  CoeffArray a;
  std::vector<Cplx> roots;  // in the stored order; empty: left to the general path
};

TEST(ClosedFormRoots, AgainstExactRoots) {
  const double big = 5 * 0x1p20, small = 3 * 0x1p-20;  // (s + big)(s + small), exact
  const std::vector<Case> cases = {
      {"linear", 1, {2, 3}, {-1.5}},
      {"far apart: the small root cancels in the textbook formula", 2, {1, big + small, 15},
       {-small, -big}},
      {"huge and tiny", 2, {1e-30, 1e30, 1}, {-1 / 1e30, -1e30 / 1e-30}},
      {"pair", 2, {1, 1, 9.25}, {{-0.5, 3}, {-0.5, -3}}},
      {"pair beyond the safe range of the products", 2, {0x1p600, 0x1p600, 9.25 * 0x1p600},
       {{-0.5, 3}, {-0.5, -3}}},
      {"real part only rounding", 2, {1, 0x1p-60, 1}, {{0, 1}, {0, -1}}},
      {"two real roots six percent apart", 2, {1, -2.0625, 1.0625}, {1.0625, 1}},
      {"one percent apart", 2, {1, 2.01, 1.01}, {}},
      {"a pair one percent off the axis", 2, {1, 2, 1.0001}, {}},
      {"exactly double", 2, {1, 2, 1}, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    RootSet roots;
    const bool stored = StoreClosedFormRoots(c.a, c.degree, roots, 1);
    ASSERT_EQ(stored, !c.roots.empty());
    for (int i = 1; i <= static_cast<int>(c.roots.size()); ++i) {
      EXPECT_TRUE(Near({roots.re[i], roots.im[i]}, c.roots[i - 1])) << "root " << i;
      // On an axis exactly.
      if (c.roots[i - 1].imag() == 0) {
        EXPECT_EQ(roots.im[i], 0.0);
      }
      if (c.roots[i - 1].real() == 0) {
        EXPECT_EQ(roots.re[i], 0.0);
      }
    }
  }
}

TEST(ClosedFormRoots, FindRootsPutsTheRootsAtTheOriginFirstAndLeavesCloseOnesToTheTest) {
  FixedSeedRandom random(3);
  RootSet roots;
  ASSERT_EQ(FindRoots(4, {1, 1, 9.25, 0, 0}, roots, random), 4);
  EXPECT_EQ(roots.re[1], 0.0);
  EXPECT_EQ(roots.re[2], 0.0);
  EXPECT_EQ(roots.re[3], -0.5);
  EXPECT_EQ(roots.im[3], 3.0);
  EXPECT_EQ(roots.im[4], -3.0);
  // Exactly double: the general path makes the two copies equal.
  ASSERT_EQ(FindRoots(2, {1, 2, 1}, roots, random), 2);
  EXPECT_EQ(roots.re[1], -1.0);
  EXPECT_EQ(roots.re[2], -1.0);
}

}  // namespace
}  // namespace talpore
