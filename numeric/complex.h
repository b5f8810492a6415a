#pragma once
// Complex numbers and polynomials with complex coefficients.
#include <array>

namespace talpore {

struct Complex {
  double re = 0.0;
  double im = 0.0;
};

// coef[i] is the coefficient of s^(degree - i), as in CoeffArray.
struct ComplexPoly {
  int degree = 0;
  std::array<Complex, 11> coef{};
};

Complex ComplexAdd(Complex a, Complex b);
Complex ComplexSub(Complex a, Complex b);
Complex ComplexMul(Complex a, Complex b);
// Direct quotient, no scaling. A zero divisor is not tested: the result is then NaN or
// infinite, never a trap; callers detect it with std::isfinite.
Complex ComplexDiv(Complex a, Complex b);
ComplexPoly PolyDerivative(const ComplexPoly& p);  // of a constant: the constant 0
Complex PolyEvaluate(const ComplexPoly& p, Complex z);
// Quotient by (s - z), remainder dropped; a constant gives the constant 0.
ComplexPoly PolyDeflate(const ComplexPoly& p, Complex z);

// Derivatives of N/D at s divided by k!: first, second / 2, third / 6. When D(s) = 0
// (or the values overflow) the result is non-finite; check it with std::isfinite.
Complex RatioTaylor1(const ComplexPoly& n, const ComplexPoly& d, Complex s);
Complex RatioTaylor2(const ComplexPoly& n, const ComplexPoly& d, Complex s);
Complex RatioTaylor3(const ComplexPoly& n, const ComplexPoly& d, Complex s);
// The Taylor coefficient of order k (k-th derivative divided by k!) of N/D at s,
// for any k from 0 to 10; RatioTaylor1..3 agree with orders 1..3. Non-finite when
// D(s) = 0; NaN for an order outside 0..10.
Complex RatioTaylorCoefficient(const ComplexPoly& n, const ComplexPoly& d, Complex s, int order);

}  // namespace talpore
