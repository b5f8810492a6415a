// q = −(b + sign(b)·√(b² − 4ac))/2, roots q/a and c/q: neither cancels. The discriminant
// is formed with the exact rounding errors of b² and 4ac (fused multiply-adds), so it
// holds its digits where the roots lie close together.
#include "numeric/closed_form_roots.h"

#include <cmath>
#include <limits>

#include "numeric/quadratic.h"
#include "numeric/root_refinement.h"

namespace talpore {

namespace {

constexpr double kEpsilon = std::numeric_limits<double>::epsilon();

double Discriminant(double a, double b, double c) {
  const double square = b * b;
  const double product = 4.0 * a * c;
  const double squareError = std::fma(b, b, -square);
  const double productError = std::fma(4.0 * a, c, -product);
  return (square - product) + (squareError - productError);
}


}  // namespace

bool StoreClosedFormRoots(const CoeffArray& coefficients, int n, RootSet& roots, int index) {
  if (n == 1) {
    StoreLinearRoot(coefficients[0], coefficients[1], roots, index);
    return true;
  }
  // Coefficients far from 1 are brought near it by a power of two (exact, so the roots are
  // unchanged): b² and 4ac stay in range. A coefficient that underflows there is left to
  // the general path.
  double a = coefficients[0], b = coefficients[1], c = coefficients[2];
  const double largest = std::fmax(std::fabs(a), std::fmax(std::fabs(b), std::fabs(c)));
  if (!(largest >= 0x1p-400 && largest <= 0x1p400)) {
    const int exponent = std::ilogb(largest);
    a = std::ldexp(a, -exponent);
    b = std::ldexp(b, -exponent);
    c = std::ldexp(c, -exponent);
  }
  if (!std::isnormal(a) || !std::isnormal(c)) return false;
  const double disc = Discriminant(a, b, c);
  if (disc > 0.0) {
    const double q = -0.5 * (b + std::copysign(std::sqrt(disc), b));
    const double first = q / a, second = c / q;
    if (!std::isfinite(first) || !std::isfinite(second) || first == 0.0 || second == 0.0)
      return false;
    const double larger = std::fmax(first, second), smaller = std::fmin(first, second);
    if (larger - smaller <= kClusterRadius * std::fmax(std::fabs(larger), std::fabs(smaller)))
      return false;
    roots.re[index] = larger;
    roots.re[index + 1] = smaller;
    roots.im[index] = roots.im[index + 1] = 0.0;
    return true;
  }
  if (!(disc < 0.0)) return false;  // exactly a double root
  const double half = 0.5 / a;  // one division for both parts
  double re = -b * half + 0.0;  // + 0 turns −0 into 0
  const double im = std::sqrt(-disc) * std::fabs(half);
  const double size2 = re * re + im * im;
  if (!std::isfinite(size2) || !(size2 > 0.0)) return false;
  const double size = std::sqrt(size2);
  if (2.0 * im <= kClusterRadius * size) return false;
  // A real part within the rounding of p's evaluation, 4n·eps·Σ|a_i||z|^(n−i) / |p'(z)|,
  // is 0, as the refinement has it; here |p'(z)| = |a|·2ω.
  const double scale = (std::fabs(a) * size + std::fabs(b)) * size + std::fabs(c);
  if (std::fabs(re) * (2.0 * std::fabs(a) * im) <= 8.0 * kEpsilon * scale) re = 0.0;
  roots.re[index] = roots.re[index + 1] = re;
  roots.im[index] = im;
  roots.im[index + 1] = -im;
  return true;
}

}  // namespace talpore
