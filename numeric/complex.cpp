// Complex arithmetic and polynomials with complex coefficients: a + b, a - b, a * b, a / b,
// P'(s), P(z) and P(s) / (s - z).
#include "numeric/complex.h"

#include <algorithm>

namespace talpore {

namespace {

// Degrees outside 0..10 never index past the coefficient array.
int StoredDegree(const ComplexPoly& p) { return std::clamp(p.degree, 0, 10); }

Complex Scale(double factor, Complex a) { return {factor * a.re, factor * a.im}; }

}  // namespace

Complex ComplexAdd(Complex a, Complex b) { return {a.re + b.re, a.im + b.im}; }

Complex ComplexSub(Complex a, Complex b) { return {a.re - b.re, a.im - b.im}; }

Complex ComplexMul(Complex a, Complex b) {
  return {a.re * b.re - a.im * b.im, a.im * b.re + a.re * b.im};
}

// Direct quotient without scaling; a zero divisor gives NaN or infinity.
Complex ComplexDiv(Complex a, Complex b) {
  const double q = b.re * b.re + b.im * b.im;
  return {(a.re * b.re + a.im * b.im) / q, (a.im * b.re - a.re * b.im) / q};
}

ComplexPoly PolyDerivative(const ComplexPoly& p) {
  ComplexPoly r;
  if (p.degree <= 0) {
    r.degree = p.degree;
    r.coef[0] = {0.0, 0.0};
    return r;
  }
  const int n = StoredDegree(p);
  r.degree = n - 1;
  for (int k = 0; k <= n; ++k) r.coef[k] = Scale(n - k, p.coef[k]);
  return r;
}

// Sum of powers from the constant term upward, not Horner's scheme.
Complex PolyEvaluate(const ComplexPoly& p, Complex z) {
  Complex sum{0.0, 0.0};
  Complex power{1.0, 0.0};
  if (p.degree < 0) return sum;
  for (int m = StoredDegree(p); m >= 0; --m) {
    sum = ComplexAdd(sum, ComplexMul(p.coef[m], power));
    power = ComplexMul(power, z);
  }
  return sum;
}

// Synthetic division; the remainder is dropped. A constant divided by (s - z) is 0.
ComplexPoly PolyDeflate(const ComplexPoly& p, Complex z) {
  ComplexPoly q;
  if (p.degree <= 0) return q;
  q.degree = StoredDegree(p) - 1;
  q.coef[0] = p.coef[0];
  for (int i = 1; i <= q.degree; ++i)
    q.coef[i] = ComplexAdd(p.coef[i], ComplexMul(z, q.coef[i - 1]));
  return q;
}

}  // namespace talpore
