// e^x = 2^(k/128)·e^r with |r| <= ln 2/256; ln x = e·ln 2 + ln c + ln(1 + r), r = x/(2^e·c) − 1.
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

constexpr double kInfinity = std::numeric_limits<double>::infinity();
constexpr double kRoundingShift = 0x1.8p52;  // x + shift − shift rounds x to an integer
constexpr double kExpOverflow = 709.8;       // above: +inf; e^709.78… is the largest double
constexpr double kExpUnderflow = -745.2;     // below: 0; e^−745.13… is half the least subnormal

// 2^e·v for v in [0.5, 4), also where 2^e alone is not a normal double.
double ScaleByPowerOfTwo(double v, std::int64_t e) {
  auto power = [](std::int64_t k) { return FromBits(static_cast<std::uint64_t>(k + 1023) << 52); };
  if (e > 1023) return v * power(1023) * power(e - 1023);
  // One rounding into the subnormals: the first product is exact.
  if (e < -1022) return v * power(e + 600) * power(-600);
  return v * power(e);
}

// e^(x + tail) for x in [kExpUnderflow, kExpOverflow] and |tail| far below |x|'s ulp·2^10.
[[gnu::always_inline]] inline double ExpOfSum(double x, double tail) {
  const double n = x * (128 / 0x1.62e42fefa39efp-1);
  const double kd = (n + kRoundingShift) - kRoundingShift;
  const auto k = static_cast<std::int64_t>(kd);
  // kd·ln2hi/128 is exact (34 + 17 bits), and so is x minus it.
  const double r = ((x - kd * (kLn2[0] / 128)) - kd * (kLn2[1] / 128)) + tail;
  const double r2 = r * r;
  const double p = r + r2 * (0.5 + r * (1.0 / 6 + r * (1.0 / 24 + r * (1.0 / 120))));
  const double t = kExpTable[2 * (k & 127)], tLow = kExpTable[2 * (k & 127) + 1];
  return ScaleByPowerOfTwo(t + (t * p + tLow), k >> 7);
}

// ln x as hi + lo, for a finite x > 0; relative error near 2^-62.
[[gnu::always_inline]] inline DoubleDouble LogParts(double x) {
  std::uint64_t ix = Bits(x);
  double extra = 0;
  if (ix < (std::uint64_t{1} << 52)) {  // subnormal
    ix = Bits(x * 0x1p52);
    extra = -52;
  }
  if (x >= 0.99609375 && x < 1.0078125) {
    // Near 1: r = x − 1 is exact and the series alone keeps the relative error small.
    const double r = x - 1;
    const double q =
        -0.5 + r * (1.0 / 3 + r * (-0.25 + r * (0.2 + r * (-1.0 / 6 + r * (1.0 / 7 + r * (-0.125 + r * (1.0 / 9 + r * -0.1)))))));
    return {r, r * r * q};
  }
  return kernels::LogAwayFromOne<double>(ix, extra);
}

// Zeros, negative numbers, +inf and NaN; one test of the bits on the common path.
bool HasSpecialLog(double x) {
  const bool normalPositive = Bits(x) - (std::uint64_t{1} << 52) < (std::uint64_t{0x7fe} << 52);
  return !normalPositive && !(x > 0 && x < std::numeric_limits<double>::min());
}

// ln x and log10 x for those.
double SpecialLog(double x) {
  if (std::isnan(x) || x == kInfinity) return x + x;
  if (x == 0) return -kInfinity;
  return std::numeric_limits<double>::quiet_NaN();
}

bool IsOddInteger(double y) {
  if (!(std::fabs(y) < 0x1p53) || y != std::trunc(y)) return false;
  const double half = 0.5 * y;
  return half != std::trunc(half);
}

// x^y for x > 0 finite and y finite, non-zero.
double PositivePow(double x, double y) {
  const DoubleDouble l = LogParts(x);
  const double t = y * l.hi;
  if (t > kExpOverflow) return kInfinity;
  if (t < kExpUnderflow) return 0.0;
  const DoubleDouble p = TwoProduct(y, l.hi);
  return ExpOfSum(p.hi, p.lo + y * l.lo);
}

}  // namespace

double Exp(double x) {
  if (std::isnan(x)) return x + x;
  if (x > kExpOverflow) return kInfinity;
  if (x < kExpUnderflow) return 0.0;
  if (std::fabs(x) < 0x1p-54) return 1.0 + x;
  return ExpOfSum(x, 0.0);
}

double Log(double x) {
  if (HasSpecialLog(x)) return SpecialLog(x);
  const DoubleDouble l = LogParts(x);
  return l.hi + l.lo;
}

double Log10(double x) {
  if (HasSpecialLog(x)) return SpecialLog(x);
  const DoubleDouble l = LogParts(x);
  const DoubleDouble p = TwoProduct(l.hi, kInverseLn10[0]);
  return p.hi + (p.lo + (l.hi * kInverseLn10[1] + l.lo * kInverseLn10[0]));
}

double Pow(double x, double y) {
  if (y == 0 || x == 1) return 1.0;
  if (std::isnan(x) || std::isnan(y)) return x + y;
  const bool odd = IsOddInteger(y);
  if (x == 0) {
    if (y < 0) return odd ? std::copysign(kInfinity, x) : kInfinity;
    return odd ? x : 0.0;
  }
  if (std::isinf(y)) {
    const double ax = std::fabs(x);
    if (ax == 1) return 1.0;
    return (ax < 1) == (y < 0) ? kInfinity : 0.0;
  }
  if (std::isinf(x)) {
    const double magnitude = y < 0 ? 0.0 : kInfinity;
    return x < 0 && odd ? -magnitude : magnitude;
  }
  if (x < 0) {
    if (y != std::trunc(y)) return std::numeric_limits<double>::quiet_NaN();
    const double magnitude = PositivePow(-x, y);
    return odd ? -magnitude : magnitude;
  }
  return PositivePow(x, y);
}

}  // namespace talpore::portable
