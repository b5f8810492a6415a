// Taylor coefficients of N/D at a point, against closed forms.
#include <gtest/gtest.h>

#include <cmath>
#include <complex>
#include <random>

#include "lapack_reference.h"
#include "numeric/complex.h"

namespace talpore {
namespace {

using testing::Cplx;
using testing::PolynomialFromRoots;

// Coefficients run from the highest power down, so {1, 4, 4} is s² + 4s + 4 and {1, 0} is s. The
// degree is one less than the length of the list; a leading zero would still count towards it.
ComplexPoly FromStd(const std::vector<Cplx>& coefficients) {
  ComplexPoly p;
  p.degree = static_cast<int>(coefficients.size()) - 1;
  for (int i = 0; i <= p.degree; ++i) p.coef[i] = {coefficients[i].real(), coefficients[i].imag()};
  return p;
}

Cplx ToStd(Complex z) { return {z.re, z.im}; }

const ComplexPoly kOne = FromStd({1.0});

// After step i the value is C(n − k + i, i), a whole number, so each division is exact at these
// sizes: C(4, 2) goes 1, 3, 6. With k = 0 the loop does not run and the result is 1.
double Binomial(int n, int k) {
  double value = 1.0;
  for (int i = 1; i <= k; ++i) value = value * (n - k + i) / i;
  return value;
}

// 1/(1 + s) = 1 − s + s² − …, so the results are ±1 and can be compared exactly. They are
// coefficients, not derivatives: order 2 gives 1, where the second derivative is 2.
TEST(RatioTaylor, OneOverOnePlusSAtZero) {
  const ComplexPoly d = FromStd({1.0, 1.0});
  EXPECT_EQ(ToStd(RatioTaylor1(kOne, d, {0, 0})), Cplx(-1, 0));
  EXPECT_EQ(ToStd(RatioTaylor2(kOne, d, {0, 0})), Cplx(1, 0));
  EXPECT_EQ(ToStd(RatioTaylor3(kOne, d, {0, 0})), Cplx(-1, 0));
  for (int k = 0; k <= 10; ++k) {
    EXPECT_EQ(ToStd(RatioTaylorCoefficient(kOne, d, {0, 0}, k)), Cplx(k % 2 ? -1 : 1, 0)) << k;
  }
}

// s/(s + 2)² = s/4 · (1 − s + 3/4·s² − …), so s³ has the coefficient 3/16.
TEST(RatioTaylor, SOverSPlusTwoSquaredThirdOrder) {
  const ComplexPoly n = FromStd({1.0, 0.0});
  const ComplexPoly d = FromStd({1.0, 4.0, 4.0});
  EXPECT_NEAR(RatioTaylor3(n, d, {0, 0}).re, 3.0 / 16.0, 1e-15);
  EXPECT_NEAR(RatioTaylorCoefficient(n, d, {0, 0}, 3).re, 3.0 / 16.0, 1e-15);
}

// 1/(s − p)^m at s0 has the coefficients C(m+k−1, k)·(−1)^k·(s0 − p)^(−m−k).
TEST(RatioTaylorCoefficient, RepeatedPoleUpToMultiplicityNineAndOrderTen) {
  const Cplx pole(-1.0, 2.0), at(0.5, -0.25);
  for (int m = 1; m <= 9; ++m) {
    const ComplexPoly d = FromStd(PolynomialFromRoots(1.0, std::vector<Cplx>(m, pole)));
    for (int k = 0; k <= 10; ++k) {
      const Cplx expected =
          Binomial(m + k - 1, k) * (k % 2 ? -1.0 : 1.0) * std::pow(at - pole, -m - k);
      const Cplx found = ToStd(RatioTaylorCoefficient(kOne, d, {at.real(), at.imag()}, k));
      // The bound is relative because the coefficients shrink quickly with m + k: at m = 9, k = 10
      // the expected size is only about 3e-4.
      EXPECT_LT(std::abs(found - expected), 1e-11 * std::abs(expected)) << "m " << m << " k " << k;
    }
  }
}

TEST(RatioTaylorCoefficient, PolynomialOverConstantGivesItsShiftedCoefficients) {
  // (s + 1)^4 / 2 at s = 1: coefficients C(4, k)·2^(4−k) / 2, then 0 above the degree.
  const ComplexPoly n = FromStd({1.0, 4.0, 6.0, 4.0, 1.0});
  const ComplexPoly d = FromStd({2.0});
  for (int k = 0; k <= 10; ++k) {
    // With s = 1 + h the numerator is (2 + h)⁴, so the halved coefficients are 8, 16, 12, 4 and
    // 0.5. Each is exact in binary, which allows the comparison without a tolerance.
    const double expected = k <= 4 ? Binomial(4, k) * std::pow(2.0, 4 - k) / 2.0 : 0.0;
    EXPECT_EQ(RatioTaylorCoefficient(n, d, {1, 0}, k).re, expected) << k;
  }
}

TEST(RatioTaylorCoefficient, AgreesWithTheThreeFixedOrders) {
  std::mt19937 engine(8);
  std::uniform_real_distribution<double> unit(-1.0, 1.0);
  auto randomPoly = [&](int degree) {
    std::vector<Cplx> c;
    for (int i = 0; i <= degree; ++i) c.emplace_back(unit(engine), unit(engine));
    return FromStd(c);
  };
  for (int trial = 0; trial < 200; ++trial) {
    // Numerator degrees 0 to 4 meet denominator degrees 1 to 7, so ratios with the larger degree
    // on either side occur.
    const ComplexPoly n = randomPoly(trial % 5), d = randomPoly(1 + trial % 7);
    const Complex s{unit(engine), unit(engine)};
    const Complex fixed[3] = {RatioTaylor1(n, d, s), RatioTaylor2(n, d, s), RatioTaylor3(n, d, s)};
    for (int k = 1; k <= 3; ++k) {
      const Cplx general = ToStd(RatioTaylorCoefficient(n, d, s, k));
      // The added 1 makes the bound absolute for small coefficients and relative for large ones,
      // which arise when a random denominator nearly vanishes at s.
      EXPECT_LT(std::abs(general - ToStd(fixed[k - 1])), 1e-9 * (1.0 + std::abs(general)))
          << "trial " << trial << " order " << k;
    }
  }
}

TEST(RatioTaylor, ZeroDenominatorGivesNonFiniteValues) {
  const ComplexPoly d = FromStd({1.0, 1.0});
  const Complex atPole{-1, 0};
  for (const Complex r :
       {RatioTaylor1(kOne, d, atPole), RatioTaylor2(kOne, d, atPole), RatioTaylor3(kOne, d, atPole),
        RatioTaylorCoefficient(kOne, d, atPole, 5)}) {
    // One non-finite part is enough: which part becomes infinite or NaN is left open.
    EXPECT_FALSE(std::isfinite(r.re) && std::isfinite(r.im));
  }
}

TEST(RatioTaylorCoefficient, OrderOutsideZeroToTenIsNotANumber) {
  // 1/1 has finite coefficients at every order, 1 and then zeros, so a NaN here can only come from
  // the order itself.
  EXPECT_TRUE(std::isnan(RatioTaylorCoefficient(kOne, kOne, {0, 0}, 11).re));
  EXPECT_TRUE(std::isnan(RatioTaylorCoefficient(kOne, kOne, {0, 0}, -1).re));
}

}  // namespace
}  // namespace talpore
