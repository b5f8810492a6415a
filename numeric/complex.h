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

}  // namespace talpore
