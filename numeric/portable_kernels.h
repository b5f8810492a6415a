#pragma once
// The common paths of the logarithm and the arc tangents, written once for one double and
// for lanes of them: the single functions and their array forms run the same operations,
// so an array's element has the bits of the single call. Special arguments take the single
// functions' own paths (numeric/portable_exp_log.cpp, portable_trig.cpp).
#include <cstdint>

#include "numeric/double_double.h"
#include "numeric/portable_lanes.h"
#include "numeric/portable_math_tables.h"

namespace talpore::portable::kernels {

// ln of the positive normal double of bits ix, times 2^extra, as hi + lo; relative error
// near 2^-62. Not for x in [1 − 1/256, 1 + 1/128), whose own series keeps the relative
// error small (LogNearOne).
template <class V>
[[gnu::always_inline]] inline Pair<V> LogAwayFromOne(WordOf<V> ix, V extra) {
  using tables::kLn2, tables::kLogTable;
  const WordOf<V> tmp = ix - 0x3fe6000000000000ull;  // the bits of 0.6875
  const WordOf<V> i = (tmp >> 45) & 127;
  const V ed = SignedTopBits(tmp) + extra;
  const WordOf<V> iz = ix - (tmp & (std::uint64_t{0xfff} << 52));
  const V z = FromBitsOf<V>(iz);  // in [0.6875, 1.375)
  V inverse, logHigh;
  GatherTwo(kLogTable, 3 * i, inverse, logHigh);
  const V logLow = Gather(kLogTable + 2, 3 * i);
  // z·(1/c) − 1 exactly: z's top 26 bits and the rest, each times 1/c (26 bits), are exact.
  // Where the first is the smaller, r is below 2^-25 and its low part does not count.
  const V zHigh = FromBitsOf<V>(iz & ~((std::uint64_t{1} << 27) - 1));
  const Pair<V> r = FastTwoSum(zHigh * inverse - 1.0, (z - zHigh) * inverse);
  // Exact: both terms are multiples of 2^-42 below 2^10. Away from 1 it outweighs r.
  const V a = ed * kLn2[0] + logHigh;
  const Pair<V> b = FastTwoSum(a, r.hi);
  const V h = r.hi, h2 = h * h;
  const V series = h2 * ((-0.5 + h * (1.0 / 3)) + h2 * ((-0.25 + h * 0.2) + h2 * (-1.0 / 6 + h * (1.0 / 7))));
  return {b.hi, (b.lo + (r.lo + ed * kLn2[1] + logLow)) + series};
}

// Where LogAwayFromOne serves x: positive, normal, finite and away from 1.
template <class V>
inline MaskOf<V> LogIsCommon(V x) {
  return And(x >= 0x1p-1022, x <= 0x1.fffffffffffffp1023, Or(x < 0.99609375, x >= 1.0078125));
}

// atan(u + uLow) for 0 <= u < 1/16 as hi + lo.
template <class V>
[[gnu::always_inline]] inline Pair<V> AtanSmall(V u, V uLow) {
  const V z = u * u, z2 = z * z;
  const V poly = (-1.0 / 3 + z * 0.2) +
                 z2 * ((-1.0 / 7 + z * (1.0 / 9)) + z2 * ((-1.0 / 11 + z * (1.0 / 13)) + z2 * (-1.0 / 15)));
  return {u, u * z * poly + uLow * (1.0 - z)};
}

// atan(u + uLow) for 1/16 <= u <= 1 as hi + lo: Σ a_k (u − c)^k about the nearest c = i/64.
template <class V>
[[gnu::always_inline]] inline Pair<V> AtanFromTable(V u, V uLow) {
  const SignedOf<V> i = Truncate(u * 64.0 + 0.5);
  const V d = (u - ToDouble(i) / 64.0) + uLow;  // u − i/64 is exact
  const WordOf<V> row = ToUnsigned(10 * (i - 4));
  const double* a = tables::kAtanTable;
  const V d2 = d * d;
  const V poly = (Gather(a + 2, row) + d * Gather(a + 3, row)) +
                 d2 * ((Gather(a + 4, row) + d * Gather(a + 5, row)) +
                       d2 * ((Gather(a + 6, row) + d * Gather(a + 7, row)) +
                             d2 * (Gather(a + 8, row) + d * Gather(a + 9, row))));
  return {Gather(a, row), Gather(a + 1, row) + d * poly};
}

// n / d as hi + lo for 0 < n <= d, both in [2^-900, 2^900], with a quotient of at least
// 2^-900: hi within an ulp or two, lo from the exact remainder, with one division.
template <class V>
[[gnu::always_inline]] inline Pair<V> QuotientInRange(V n, V d, V inverse, V u) {
  const Pair<V> p = TwoProduct(u, d);
  return FastTwoSum(u, ((n - p.hi) - p.lo) * inverse);
}

// c − t, both as hi + lo, rounded.
template <class V>
[[gnu::always_inline]] inline V Difference(const double* c, Pair<V> t) {
  const Pair<V> s = TwoSum(Splat<V>(c[0]), -t.hi);
  return s.hi + (s.lo + (c[1] - t.lo));
}

}  // namespace talpore::portable::kernels
