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
Complex ComplexDiv(Complex a, Complex b);  // no test for a zero divisor
ComplexPoly PolyDerivative(const ComplexPoly& p);
Complex PolyEvaluate(const ComplexPoly& p, Complex z);
ComplexPoly PolyDeflate(const ComplexPoly& p, Complex z);  // quotient by (s - z)

// Derivatives of N/D at s divided by k!: first, second / 2, third / 6.
Complex RatioTaylor1(const ComplexPoly& n, const ComplexPoly& d, Complex s);
Complex RatioTaylor2(const ComplexPoly& n, const ComplexPoly& d, Complex s);
Complex RatioTaylor3(const ComplexPoly& n, const ComplexPoly& d, Complex s);
// The Taylor coefficient of order k (k-th derivative divided by k!) of N/D at s,
// for any k from 0 to 10; RatioTaylor1..3 agree with orders 1..3.
Complex RatioTaylorCoefficient(const ComplexPoly& n, const ComplexPoly& d, Complex s, int order);

}  // namespace talpore
