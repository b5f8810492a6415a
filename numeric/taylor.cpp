// Taylor coefficients of N(s)/D(s) at a point: q_k = (N/D)^(k)(s) / k!.
#include <cmath>
#include <limits>

#include "numeric/complex.h"

namespace talpore {

namespace {

constexpr int kHighestOrder = 10;

Complex Times(double factor, Complex a) { return ComplexMul({factor, 0.0}, a); }

// Values at s of P, P', P'', P''' (each derivative taken from the previous one).
struct DerivativeValues {
  Complex value[4];
};

DerivativeValues EvaluateDerivatives(const ComplexPoly& p, Complex s) {
  DerivativeValues v;
  ComplexPoly current = p;
  for (int order = 0; order < 4; ++order) {
    v.value[order] = PolyEvaluate(current, s);
    current = PolyDerivative(current);
  }
  return v;
}

// P(s) = sum c_j (s - z)^j: c_j is the value at z of P deflated by z j times.
void TaylorCoefficientsAt(const ComplexPoly& p, Complex z, int order, Complex* c) {
  ComplexPoly current = p;
  for (int j = 0; j <= order; ++j) {
    c[j] = current.degree >= 0 ? PolyEvaluate(current, z) : Complex{0.0, 0.0};
    if (current.degree <= 0) {
      current.degree = -1;  // nothing left: the higher coefficients are 0
    } else {
      current = PolyDeflate(current, z);
    }
  }
}

}  // namespace

Complex RatioTaylor1(const ComplexPoly& n, const ComplexPoly& d, Complex s) {
  const DerivativeValues nv = EvaluateDerivatives(n, s);
  const DerivativeValues dv = EvaluateDerivatives(d, s);
  const Complex numerator =
      ComplexSub(ComplexMul(nv.value[1], dv.value[0]), ComplexMul(nv.value[0], dv.value[1]));
  return ComplexDiv(numerator, ComplexMul(dv.value[0], dv.value[0]));
}

Complex RatioTaylor2(const ComplexPoly& n, const ComplexPoly& d, Complex s) {
  const DerivativeValues nv = EvaluateDerivatives(n, s);
  const DerivativeValues dv = EvaluateDerivatives(d, s);
  const Complex d0 = dv.value[0];
  const Complex f0 = ComplexDiv(nv.value[0], d0);
  const Complex d1OverD = ComplexDiv(dv.value[1], d0);
  const Complex f1 = ComplexSub(ComplexDiv(nv.value[1], d0), ComplexMul(f0, d1OverD));
  Complex g = ComplexSub(ComplexDiv(nv.value[2], d0), Times(2.0, ComplexMul(d1OverD, f1)));
  g = ComplexSub(g, ComplexMul(f0, ComplexDiv(dv.value[2], d0)));
  return ComplexDiv(g, {2.0, 0.0});
}

Complex RatioTaylor3(const ComplexPoly& n, const ComplexPoly& d, Complex s) {
  const DerivativeValues nv = EvaluateDerivatives(n, s);
  const DerivativeValues dv = EvaluateDerivatives(d, s);
  const Complex d0 = dv.value[0];
  const Complex f0 = ComplexDiv(nv.value[0], d0);
  const Complex d1OverD = ComplexDiv(dv.value[1], d0);
  const Complex d2OverD = ComplexDiv(dv.value[2], d0);
  const Complex f1 = ComplexSub(ComplexDiv(nv.value[1], d0), ComplexMul(f0, d1OverD));
  Complex f2 = ComplexSub(ComplexDiv(nv.value[2], d0), Times(2.0, ComplexMul(d1OverD, f1)));
  f2 = ComplexSub(f2, ComplexMul(f0, d2OverD));
  Complex g = ComplexSub(ComplexDiv(nv.value[3], d0), Times(3.0, ComplexMul(d1OverD, f2)));
  g = ComplexSub(g, Times(3.0, ComplexMul(d2OverD, f1)));
  g = ComplexSub(g, ComplexMul(f0, ComplexDiv(dv.value[3], d0)));
  return ComplexDiv(g, {6.0, 0.0});
}

// q_k = (n_k - sum_{j=1..k} d_j q_{k-j}) / d_0 on the Taylor coefficients of N and D at s.
Complex RatioTaylorCoefficient(const ComplexPoly& n, const ComplexPoly& d, Complex s, int order) {
  if (order < 0 || order > kHighestOrder) {
    const double nan = std::numeric_limits<double>::quiet_NaN();
    return {nan, nan};
  }
  Complex nc[kHighestOrder + 1];
  Complex dc[kHighestOrder + 1];
  Complex q[kHighestOrder + 1];
  TaylorCoefficientsAt(n, s, order, nc);
  TaylorCoefficientsAt(d, s, order, dc);
  for (int k = 0; k <= order; ++k) {
    Complex sum = nc[k];
    for (int j = 1; j <= k; ++j) sum = ComplexSub(sum, ComplexMul(dc[j], q[k - j]));
    q[k] = ComplexDiv(sum, dc[0]);
  }
  return q[order];
}

}  // namespace talpore
