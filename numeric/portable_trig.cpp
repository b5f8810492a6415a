// sin and cos of x = n·π/2 + r, |r| <= π/4 (Cody–Waite, or Payne–Hanek for large x);
// atan u = Σ a_k (u − c)^k about the nearest c = i/64.
#include <cmath>
#include <cstdint>
#include <limits>

#include "numeric/double_double.h"
#include "numeric/portable_kernels.h"
#include "numeric/portable_math.h"
#include "numeric/portable_math_tables.h"

namespace talpore::portable {
namespace {

using namespace tables;

constexpr double kRoundingShift = 0x1.8p52;
constexpr double kQuarterPi = 0x1.921fb54442d18p-1;
// Below this |x|, n < 2^20 and n times each 33-bit part of π/2 is exact.
constexpr double kCodyWaiteLimit = 0x1p20;

struct Reduced {
  int quadrant = 0;  // n mod 4
  DoubleDouble r;
};

Reduced ReduceSmall(double x) {
  const double kd = (x * 0x1.45f306dc9c883p-1 + kRoundingShift) - kRoundingShift;  // x·2/π
  DoubleDouble s = TwoSum(x - kd * kHalfPiParts[0], -kd * kHalfPiParts[1]);
  const DoubleDouble t = TwoSum(s.hi, -kd * kHalfPiParts[2]);
  s = TwoSum(t.hi, (s.lo + t.lo) - kd * kHalfPiParts[3]);
  return {static_cast<int>(static_cast<std::int64_t>(kd) & 3), s};
}

using Word = unsigned __int128;

// The 64 bits of the table of 2/π starting at bit position p (0 = the first word's top).
std::uint64_t TwoOverPiWindow(int p) {
  const int w = p / 64, shift = p % 64;
  if (shift == 0) return kTwoOverPiBits[w];
  return (kTwoOverPiBits[w] << shift) | (kTwoOverPiBits[w + 1] >> (64 - shift));
}

// x·2/π modulo 4 from 192 bits of 2/π that begin just above x's units of 4 (x = M·2^E).
Reduced ReduceLarge(double x) {
  const std::uint64_t bits = Bits(std::fabs(x));
  const int exponent = static_cast<int>(bits >> 52) - 1075;
  const std::uint64_t mantissa = (bits & ((std::uint64_t{1} << 52) - 1)) | (std::uint64_t{1} << 52);
  const int p = 62 + exponent;
  const std::uint64_t w0 = TwoOverPiWindow(p), w1 = TwoOverPiWindow(p + 64),
                      w2 = TwoOverPiWindow(p + 128);
  const Word a1 = static_cast<Word>(mantissa) * w1, a2 = static_cast<Word>(mantissa) * w2;
  const std::uint64_t f0 = static_cast<std::uint64_t>(a2);
  const std::uint64_t f1 = static_cast<std::uint64_t>(a2 >> 64) + static_cast<std::uint64_t>(a1);
  const std::uint64_t carry = f1 < static_cast<std::uint64_t>(a1) ? 1 : 0;
  const std::uint64_t f2 = mantissa * w0 + static_cast<std::uint64_t>(a1 >> 64) + carry;
  int quadrant = static_cast<int>(f2 >> 62);
  // The quarter-turn fraction in 128 bits; past one half, the next quadrant minus it.
  Word g = (static_cast<Word>((f2 << 2) | (f1 >> 62)) << 64) | ((f1 << 2) | (f0 >> 62));
  const bool negative = (g >> 127) != 0;
  if (negative) {
    quadrant += 1;
    g = -g;
  }
  int zeros = 0;
  while ((g >> 127) == 0) {
    g <<= 1;
    ++zeros;
  }
  const double high = std::ldexp(static_cast<double>(static_cast<std::uint64_t>(g >> 75)), -53 - zeros);
  const double low =
      std::ldexp(static_cast<double>(static_cast<std::uint64_t>(g >> 22) & ((std::uint64_t{1} << 53) - 1)), -106 - zeros);
  DoubleDouble r = TwoProduct(high, kHalfPi[0]);
  r = FastTwoSum(r.hi, r.lo + (high * kHalfPi[1] + low * kHalfPi[0]));
  if (negative) r = {-r.hi, -r.lo};
  if (x < 0) return {(-quadrant) & 3, {-r.hi, -r.lo}};
  return {quadrant & 3, r};
}

Reduced Reduce(double x) {
  return std::fabs(x) < kCodyWaiteLimit ? ReduceSmall(x) : ReduceLarge(x);
}

// sin(r + rLow) for |r| <= π/4 (times 1.005), rLow below r's ulp.
double SinKernel(double r, double rLow) {
  const double z = r * r, z2 = z * z;
  const double* s = kSinPoly;
  const double poly = (s[0] + z * s[1]) + z2 * ((s[2] + z * s[3]) + z2 * ((s[4] + z * s[5]) + z2 * s[6]));
  return r + (r * z * poly + rLow * (1 - 0.5 * z));
}

// cos(r + rLow): 1 − r²/2 with r² exact, so that the result near cos(π/4) keeps its bits.
double CosKernel(double r, double rLow) {
  const DoubleDouble square = TwoSquare(r);
  const double z = square.hi;
  const double half = 0.5 * z;
  const double w = 1 - half;
  const double* c = kCosPoly;
  const double z2 = z * z;
  const double poly = (c[0] + z * c[1]) + z2 * ((c[2] + z * c[3]) + z2 * (c[4] + z * c[5]));
  return w + ((((1 - w) - half) - 0.5 * square.lo) + (z2 * poly - r * rLow));
}

// atan(u + uLow) for 0 <= u <= 1 as hi + lo.
[[gnu::always_inline]] inline DoubleDouble AtanUnit(double u, double uLow) {
  return u < 0.0625 ? kernels::AtanSmall(u, uLow) : kernels::AtanFromTable(u, uLow);
}

double Difference(const double* c, DoubleDouble t) { return kernels::Difference(c, t); }

// n / d as hi + lo for 0 < n <= d finite; hi within an ulp or two, lo from the exact
// remainder, with one division.
DoubleDouble Quotient(double n, double d) {
  if (d > 0x1p900) {
    n *= 0x1p-600;
    d *= 0x1p-600;
  } else if (d < 0x1p-900) {
    n *= 0x1p600;
    d *= 0x1p600;
  }
  const double inverse = 1 / d;
  const double u = n * inverse;
  if (u < 0x1p-900) return {n / d, 0.0};
  return kernels::QuotientInRange(n, d, inverse, u);
}

}  // namespace

double Sin(double x) {
  const double ax = std::fabs(x);
  if (ax < 0x1p-26) return x;
  if (ax <= kQuarterPi) return SinKernel(x, 0.0);
  if (!std::isfinite(x)) return x - x;
  const Reduced v = Reduce(x);
  switch (v.quadrant) {
    case 0: return SinKernel(v.r.hi, v.r.lo);
    case 1: return CosKernel(v.r.hi, v.r.lo);
    case 2: return -SinKernel(v.r.hi, v.r.lo);
    default: return -CosKernel(v.r.hi, v.r.lo);
  }
}

double Cos(double x) {
  const double ax = std::fabs(x);
  if (ax < 0x1p-27) return 1.0;
  if (ax <= kQuarterPi) return CosKernel(x, 0.0);
  if (!std::isfinite(x)) return x - x;
  const Reduced v = Reduce(x);
  switch (v.quadrant) {
    case 0: return CosKernel(v.r.hi, v.r.lo);
    case 1: return -SinKernel(v.r.hi, v.r.lo);
    case 2: return -CosKernel(v.r.hi, v.r.lo);
    default: return SinKernel(v.r.hi, v.r.lo);
  }
}

SineCosine SinCos(double x) {
  const double ax = std::fabs(x);
  if (ax < 0x1p-27) return {x, 1.0};
  if (ax <= kQuarterPi) return {SinKernel(x, 0.0), CosKernel(x, 0.0)};
  if (!std::isfinite(x)) return {x - x, x - x};
  const Reduced v = Reduce(x);
  const double s = SinKernel(v.r.hi, v.r.lo), c = CosKernel(v.r.hi, v.r.lo);
  switch (v.quadrant) {
    case 0: return {s, c};
    case 1: return {c, -s};
    case 2: return {-s, -c};
    default: return {-c, s};
  }
}

double Atan(double x) {
  const double ax = std::fabs(x);
  if (std::isnan(x)) return x + x;
  if (ax < 0x1p-27) return x;
  double angle;
  if (ax <= 1) {
    const DoubleDouble t = AtanUnit(ax, 0.0);
    angle = t.hi + t.lo;
  } else if (ax > 0x1p60) {
    angle = Difference(kHalfPi, {1 / ax, 0.0});
  } else {
    const DoubleDouble u = Quotient(1.0, ax);
    angle = Difference(kHalfPi, AtanUnit(u.hi, u.lo));
  }
  return std::copysign(angle, x);
}

void AtanOfRatioMany(const double* u, const double* inverse, double* out, int count) {
  for (int i = 0; i < count; ++i) {
    const DoubleDouble t = AtanUnit(u[i], 0.0);
    out[i] = inverse[i] != 0 ? Difference(kHalfPi, t) : t.hi + t.lo;
  }
}

double Atan2(double y, double x) {
  if (std::isnan(x) || std::isnan(y)) return x + y;
  const double ay = std::fabs(y), ax = std::fabs(x);
  DoubleDouble angle;  // of (|x|, |y|), in [0, π/2]
  if (ay == 0) {
    angle = {0.0, 0.0};
  } else if (std::isinf(ay) && std::isinf(ax)) {
    angle = {kHalfPi[0] / 2, kHalfPi[1] / 2};
  } else if (ax == 0 || std::isinf(ay)) {
    angle = {kHalfPi[0], kHalfPi[1]};
  } else if (std::isinf(ax)) {
    angle = {0.0, 0.0};
  } else if (ay <= ax) {
    const DoubleDouble u = Quotient(ay, ax);
    angle = AtanUnit(u.hi, u.lo);
  } else {
    const DoubleDouble u = Quotient(ax, ay);
    const DoubleDouble t = AtanUnit(u.hi, u.lo);
    angle = TwoSum(kHalfPi[0], -t.hi);
    angle.lo += kHalfPi[1] - t.lo;
  }
  const double result = std::signbit(x) ? Difference(kPi, angle) : angle.hi + angle.lo;
  return std::copysign(result, y);
}

}  // namespace talpore::portable
