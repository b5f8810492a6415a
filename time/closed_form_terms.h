#pragma once
// Small pieces shared by the evaluation of a closed form and the search of its read-outs.
#include <array>
#include <complex>

#include "time/step_metrics.h"

namespace talpore::closed_form {

using Cx = std::complex<double>;

inline Cx ToCx(Complex c) { return {c.re, c.im}; }
inline bool IsPair(const PoleTerms& t) { return t.pole.im != 0.0; }
inline bool IsStepPole(const PoleTerms& t) { return t.pole.re == 0.0 && t.pole.im == 0.0; }

// t^q/q! for q = 0..m-1, by products (the terms are evaluated thousands of times).
inline std::array<double, 11> ScaledPowers(double t, int m) {
  std::array<double, 11> w{};
  w[0] = 1.0;
  for (int q = 1; q < m && q < 11; ++q) w[q] = w[q - 1] * t / q;
  return w;
}

}  // namespace talpore::closed_form
