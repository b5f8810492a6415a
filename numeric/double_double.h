#pragma once
// Exact sums and products of doubles as an unevaluated pair hi + lo (Dekker, Knuth), from
// the basic operations alone, so that they give the same bits on every IEEE-754 machine.
#include <cstdint>
#include <cstring>

namespace talpore::portable {

struct DoubleDouble {
  double hi = 0.0;
  double lo = 0.0;
};

inline std::uint64_t Bits(double x) {
  std::uint64_t bits;
  std::memcpy(&bits, &x, sizeof bits);
  return bits;
}

inline double FromBits(std::uint64_t bits) {
  double x;
  std::memcpy(&x, &bits, sizeof x);
  return x;
}

// a + b = hi + lo exactly, for any a and b.
inline DoubleDouble TwoSum(double a, double b) {
  const double s = a + b;
  const double bb = s - a;
  return {s, (a - (s - bb)) + (b - bb)};
}

// a + b = hi + lo exactly when |a| >= |b| (or a is 0).
inline DoubleDouble FastTwoSum(double a, double b) {
  const double s = a + b;
  return {s, b - (s - a)};
}

// a = hi + lo with hi of 26 significant bits; |a| below 2^996.
inline DoubleDouble Split(double a) {
  const double t = 134217729.0 * a;  // 2^27 + 1
  const double hi = t - (t - a);
  return {hi, a - hi};
}

// a·b = hi + lo exactly, for |a|, |b| below 2^996 and a product far from underflow.
inline DoubleDouble TwoProduct(double a, double b) {
  const double p = a * b;
  const DoubleDouble x = Split(a), y = Split(b);
  return {p, ((x.hi * y.hi - p) + x.hi * y.lo + x.lo * y.hi) + x.lo * y.lo};
}

// a² = hi + lo exactly, one split instead of two.
inline DoubleDouble TwoSquare(double a) {
  const double p = a * a;
  const DoubleDouble x = Split(a);
  return {p, ((x.hi * x.hi - p) + 2 * x.hi * x.lo) + x.lo * x.lo};
}

}  // namespace talpore::portable
