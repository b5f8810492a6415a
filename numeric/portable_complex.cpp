// |z| = sqrt(a² + b²) with a², b² and the root's square exact; a/b by Smith's method.
#include <cmath>
#include <limits>

#include "numeric/double_double.h"
#include "numeric/portable_math.h"

namespace talpore::portable {

// Orders the magnitudes so that a >= b, scales them away from overflow and underflow, then
// corrects the rounded root once. Infinity is tested before NaN, so an infinite part wins even
// beside a NaN.
double Hypot(double x, double y) {
  double a = std::fabs(x), b = std::fabs(y);
  if (std::isinf(a) || std::isinf(b)) return std::numeric_limits<double>::infinity();
  if (std::isnan(a) || std::isnan(b)) return a + b;
  if (a < b) std::swap(a, b);
  if (b == 0 || a > b * 0x1p27) return a;  // b²/a² below half an ulp
  double scale = 1.0;
  // Powers of two scale without rounding; unscaled, a² could overflow or b² lose its low bits.
  if (a > 0x1p500) {
    a *= 0x1p-600;
    b *= 0x1p-600;
    scale = 0x1p600;
  } else if (b < 0x1p-500) {
    a *= 0x1p600;
    b *= 0x1p600;
    scale = 0x1p-600;
  }
  const DoubleDouble a2 = TwoSquare(a), b2 = TwoSquare(b);
  // FastTwoSum needs its larger operand first, which the swap above ensures.
  const DoubleDouble sum = FastTwoSum(a2.hi, b2.hi);
  const double low = sum.lo + (a2.lo + b2.lo);
  const double h = std::sqrt(sum.hi);
  // One Newton step on h² = sum.hi + low; sum.hi − h² is exact.
  const DoubleDouble h2 = TwoSquare(h);
  const double correction = (((sum.hi - h2.hi) - h2.lo) + low) / (2 * h);
  return (h + correction) * scale;
}

double Abs(std::complex<double> z) { return Hypot(z.real(), z.imag()); }

double Arg(std::complex<double> z) { return Atan2(z.imag(), z.real()); }

// The squared magnitude, unscaled: it can overflow where Abs stays finite.
double Norm(std::complex<double> z) { return z.real() * z.real() + z.imag() * z.imag(); }

std::complex<double> Exp(std::complex<double> z) {
  const double modulus = Exp(z.real());
  // Returning early keeps the zero's sign and avoids infinity times 0, a NaN, when the modulus
  // overflows.
  if (z.imag() == 0) return {modulus, z.imag()};
  const SineCosine t = SinCos(z.imag());
  return {modulus * t.cosine, modulus * t.sine};
}

std::complex<double> Polar(double radius, double angle) {
  const SineCosine t = SinCos(angle);
  return {radius * t.cosine, radius * t.sine};
}

std::complex<double> Divide(std::complex<double> a, std::complex<double> b) {
  const double p = a.real(), q = a.imag(), c = b.real(), d = b.imag();
  // Dividing by the larger part of b keeps |ratio| <= 1 and avoids c² + d². For (1+2i)/(3+4i),
  // ratio is 0.75 and denominator 6.25, giving 0.44+0.08i. A zero b gives NaN.
  if (std::fabs(d) <= std::fabs(c)) {
    const double ratio = d / c, denominator = c + d * ratio;
    // A ratio lost to underflow: divide by c first.
    if (std::fabs(ratio) < std::numeric_limits<double>::min())
      return {(p + d * (q / c)) / denominator, (q - d * (p / c)) / denominator};
    return {(p + q * ratio) / denominator, (q - p * ratio) / denominator};
  }
  const double ratio = c / d, denominator = c * ratio + d;
  // Also taken when c is 0, where the quotient reduces to q/d and -p/d.
  if (std::fabs(ratio) < std::numeric_limits<double>::min())
    return {(c * (p / d) + q) / denominator, (c * (q / d) - p) / denominator};
  return {(p * ratio + q) / denominator, (q * ratio - p) / denominator};
}

}  // namespace talpore::portable
