// Complex arithmetic and complex polynomials.
#include "numeric/complex.h"

#include <gtest/gtest.h>

#include <cmath>

namespace talpore {
namespace {

// Coefficients go from the highest power down. At least one is needed, since an empty list would
// give degree -1.
ComplexPoly Poly(std::initializer_list<Complex> coefficients) {
  ComplexPoly p;
  p.degree = static_cast<int>(coefficients.size()) - 1;
  int i = 0;
  for (const Complex& c : coefficients) p.coef[i++] = c;
  return p;
}

// The tolerance is absolute, so the default suits values of moderate size such as the ones used
// here.
void ExpectComplex(Complex actual, double re, double im, double tolerance = 1e-15) {
  EXPECT_NEAR(actual.re, re, tolerance);
  EXPECT_NEAR(actual.im, im, tolerance);
}

TEST(ComplexArithmetic, TheFourOperations) {
  ExpectComplex(ComplexAdd({1, 2}, {3, -5}), 4, -3);
  ExpectComplex(ComplexSub({1, 2}, {3, -5}), -2, 7);
  ExpectComplex(ComplexMul({1, 2}, {3, -4}), 11, 2);
  // Multiplying by the conjugate gives (1 + 2j)(3 + 4j)/25 = (−5 + 10j)/25.
  ExpectComplex(ComplexDiv({1, 2}, {3, -4}), -0.2, 0.4);
  ExpectComplex(ComplexDiv({0, 1}, {0, 1}), 1, 0);
}

TEST(ComplexArithmetic, ZeroDivisorGivesNonFiniteValuesWithoutTrapping) {
  const Complex q = ComplexDiv({1, 2}, {0, 0});
  // Either infinity or NaN is accepted, as long as neither part looks like an ordinary number.
  EXPECT_FALSE(std::isfinite(q.re));
  EXPECT_FALSE(std::isfinite(q.im));
  const Complex nan = ComplexDiv({0, 0}, {0, 0});
  EXPECT_TRUE(std::isnan(nan.re));
}

TEST(PolyDerivative, OfAConstantIsTheConstantZero) {
  const ComplexPoly r = PolyDerivative(Poly({{7, 3}}));
  // The result keeps degree 0 with a single zero coefficient, so it is still a valid polynomial.
  EXPECT_EQ(r.degree, 0);
  ExpectComplex(r.coef[0], 0, 0);
}

TEST(PolyDerivative, ScalesEachCoefficientByItsPower) {
  // (1 + j)s³ + 2s² − s + 5 → (3 + 3j)s² + 4s − 1
  const ComplexPoly r = PolyDerivative(Poly({{1, 1}, {2, 0}, {-1, 0}, {5, 0}}));
  ASSERT_EQ(r.degree, 2);
  ExpectComplex(r.coef[0], 3, 3);
  ExpectComplex(r.coef[1], 4, 0);
  ExpectComplex(r.coef[2], -1, 0);
}

TEST(PolyEvaluate, Values) {
  // 2j² + 3j + 4 = 2 + 3j.
  ExpectComplex(PolyEvaluate(Poly({{2, 0}, {3, 0}, {4, 0}}), {0, 1}), 2, 3);
  ExpectComplex(PolyEvaluate(Poly({{0, 1}, {0, 0}, {1, 0}}), {1, 1}), -1, 0);  // j(1+j)² + 1
  ExpectComplex(PolyEvaluate(Poly({{-4, 2}}), {9, 9}), -4, 2);
}

TEST(PolyDeflate, DropsTheRemainder) {
  const ComplexPoly p = Poly({{1, 0}, {-3, 0}, {2, 0}});
  // 1 is a root of s² − 3s + 2, so this division is exact and leaves s − 2.
  const ComplexPoly byOne = PolyDeflate(p, {1, 0});
  ASSERT_EQ(byOne.degree, 1);
  ExpectComplex(byOne.coef[0], 1, 0);
  ExpectComplex(byOne.coef[1], -2, 0);
  // Dividing by s leaves s − 3, and the constant 2 is the remainder that gets dropped.
  const ComplexPoly byZero = PolyDeflate(p, {0, 0});
  ASSERT_EQ(byZero.degree, 1);
  ExpectComplex(byZero.coef[1], -3, 0);
}

TEST(PolyDeflate, ByAComplexRootLeavesTheConjugateFactor) {
  // s² + 2s + 5 divided by s − (−1 + 2j) is s − (−1 − 2j).
  const ComplexPoly q = PolyDeflate(Poly({{1, 0}, {2, 0}, {5, 0}}), {-1, 2});
  ASSERT_EQ(q.degree, 1);
  // The second coefficient is 2 + (−1 + 2j) = 1 + 2j.
  ExpectComplex(q.coef[1], 1, 2);
}

}  // namespace
}  // namespace talpore
