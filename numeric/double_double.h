#pragma once
// Exact sums and products of doubles as an unevaluated pair hi + lo (Dekker, Knuth), from
// the basic operations alone, so that they give the same bits on every IEEE-754 machine.
// Each is written once for one double and for lanes of them (numeric/portable_lanes.h).
#include <cstdint>
#include <cstring>

namespace talpore::portable {

template <class V>
struct Pair {
  V hi{};
  V lo{};
};
using DoubleDouble = Pair<double>;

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
template <class V>
inline Pair<V> TwoSum(V a, V b) {
  const V s = a + b;
  const V bb = s - a;
  return {s, (a - (s - bb)) + (b - bb)};
}

// a + b = hi + lo exactly when |a| >= |b| (or a is 0).
template <class V>
inline Pair<V> FastTwoSum(V a, V b) {
  const V s = a + b;
  return {s, b - (s - a)};
}

// a = hi + lo with hi of 26 significant bits; |a| below 2^996.
template <class V>
inline Pair<V> Split(V a) {
  const V t = 134217729.0 * a;  // 2^27 + 1
  const V hi = t - (t - a);
  return {hi, a - hi};
}

// The rounding error of p = a·b from the splits of a and b, which can so be made once for
// every product an operand takes part in.
template <class V>
inline V ProductError(Pair<V> a, Pair<V> b, V p) {
  return ((a.hi * b.hi - p) + a.hi * b.lo + a.lo * b.hi) + a.lo * b.lo;
}

// a·b = hi + lo exactly, for |a|, |b| below 2^996 and a product far from underflow.
template <class V>
inline Pair<V> TwoProduct(V a, V b) {
  const V p = a * b;
  return {p, ProductError(Split(a), Split(b), p)};
}

// a² = hi + lo exactly, one split instead of two.
template <class V>
inline Pair<V> TwoSquare(V a) {
  const V p = a * a;
  const Pair<V> x = Split(a);
  return {p, ((x.hi * x.hi - p) + 2.0 * x.hi * x.lo) + x.lo * x.lo};
}

}  // namespace talpore::portable
