// outDen := κ·Π(s − p_i)^(m_i), κ = (lowest non-zero coefficient of outDen)/(that of Π).
#include "time/cleaned_denominator.h"

#include <array>
#include <cmath>

#include "numeric/multiple_root.h"

namespace talpore {

namespace {

constexpr int kHighestIndex = 10;

// c := c·(s² + b·s + a) or c·(s + a) (b unused when quadratic is false), highest first.
void MultiplyBy(std::array<double, kHighestIndex + 1>& c, int& degree, bool quadratic, double b,
                double a) {
  const int added = quadratic ? 2 : 1;
  // A factor that would pass s^10 is dropped, with c and degree left as they were, so that i + 2
  // stays inside the array.
  if (degree + added > kHighestIndex) return;
  std::array<double, kHighestIndex + 1> r{};
  for (int i = 0; i <= degree; ++i) {
    // Multiplying by s keeps the index, since the degree grows by one, and the constant moves one
    // place on: {1, 2} times (s + 3) gives {1, 2 + 3, 6}.
    r[i] += c[i];
    if (quadratic) {
      r[i + 1] += b * c[i];
      r[i + 2] += a * c[i];
    } else {
      r[i + 1] += a * c[i];
    }
  }
  c = r;
  degree += added;
}

}  // namespace

bool HasCleanedPoles(const OutputTransform& model) {
  for (int i = 1; i <= model.realPoleCount; ++i) {
    const int m = model.realMultiplicity[i];
    if (m >= 2 && !IsMultipleRoot(model.outDen, model.realPoles[i], m)) return true;
  }
  for (int i = 1; i <= model.complexPoleCount; ++i) {
    const int m = model.complexMultiplicity[i];
    if (m >= 2 && !IsMultipleRoot(model.outDen, model.complexPoles[i], m)) return true;
  }
  return false;
}

void RebuildCleanedDenominator(OutputTransform& model) {
  if (!HasCleanedPoles(model)) return;
  std::array<double, kHighestIndex + 1> product{};
  product[0] = 1.0;
  int degree = 0;
  for (int i = 1; i <= model.realPoleCount; ++i) {
    for (int k = 0; k < model.realMultiplicity[i]; ++k)
      MultiplyBy(product, degree, false, 0.0, -model.realPoles[i].re);
  }
  for (int i = 1; i <= model.complexPoleCount; ++i) {
    // One entry stands for the pole and its conjugate, hence a real quadratic: -1 ± 2j gives s² +
    // 2s + 5.
    const Complex p = model.complexPoles[i];
    for (int k = 0; k < model.complexMultiplicity[i]; ++k)
      MultiplyBy(product, degree, true, -2.0 * p.re, p.re * p.re + p.im * p.im);
  }
  ComplexPoly& den = model.outDen;
  // The multiplicities must add up to the whole degree; otherwise outDen stays as it is.
  if (degree != den.degree) return;
  // Poles at 0 leave zeros at the end, which are stepped over: {1, 2, 0} stops at index 1.
  int lowest = den.degree;
  while (lowest > 0 && den.coef[lowest].re == 0.0) --lowest;
  if (product[lowest] == 0.0) return;
  // For 2s² + 4.02s + 2.02 with both poles shown as -1, the scale is 2.02 / 1 and outDen becomes
  // 2.02s² + 4.04s + 2.02.
  const double scale = den.coef[lowest].re / product[lowest];
  if (!std::isfinite(scale) || scale == 0.0) return;
  for (int i = 0; i <= den.degree; ++i) den.coef[i] = {scale * product[i], 0.0};
}

}  // namespace talpore
