#pragma once
// Several doubles side by side (GCC's and clang's vector extensions): each lane goes
// through the same IEEE-754 operations as a single double would, so a function written
// once for both gives, lane by lane, the bits it gives one value. Where the machine has no
// vector unit (WebAssembly without SIMD) the compiler works lane by lane.
#include <cstdint>
#include <cstring>
#include <type_traits>

namespace talpore::portable {

constexpr int kLanes = 2;
using Doubles = double __attribute__((vector_size(8 * kLanes)));
using Words = std::uint64_t __attribute__((vector_size(8 * kLanes)));
using SignedWords = std::int64_t __attribute__((vector_size(8 * kLanes)));

// The integer types that hold a value's bits, and a comparison's result.
template <class V>
struct LaneTypes;
template <>
struct LaneTypes<double> {
  using Word = std::uint64_t;
  using Signed = std::int64_t;
  using Mask = bool;
};
template <>
struct LaneTypes<Doubles> {
  using Word = Words;
  using Signed = SignedWords;
  using Mask = SignedWords;
};
template <class V>
using WordOf = typename LaneTypes<V>::Word;
template <class V>
using SignedOf = typename LaneTypes<V>::Signed;
template <class V>
using MaskOf = typename LaneTypes<V>::Mask;

template <class V>
inline WordOf<V> BitsOf(V x) {
  return __builtin_bit_cast(WordOf<V>, x);
}

template <class V>
inline V FromBitsOf(WordOf<V> bits) {
  return __builtin_bit_cast(V, bits);
}

inline SignedWords ToSigned(Words w) { return __builtin_bit_cast(SignedWords, w); }
inline std::int64_t ToSigned(std::uint64_t w) { return static_cast<std::int64_t>(w); }
inline Words ToUnsigned(SignedWords w) { return __builtin_bit_cast(Words, w); }
inline std::uint64_t ToUnsigned(std::int64_t w) { return static_cast<std::uint64_t>(w); }

// Toward zero, as a cast to an integer does.
inline std::int64_t Truncate(double x) { return static_cast<std::int64_t>(x); }
inline SignedWords Truncate(Doubles x) { return __builtin_convertvector(x, SignedWords); }

inline double ToDouble(std::int64_t i) { return static_cast<double>(i); }
inline Doubles ToDouble(SignedWords i) { return __builtin_convertvector(i, Doubles); }

// The top 12 bits of w read as a signed number, as a double. Lanes put that number plus
// 2048 into the low bits of 2^52 (SSE2 shifts no lanes of int64 arithmetically and converts
// none to double): the same value, exactly.
inline double SignedTopBits(std::uint64_t w) { return ToDouble(ToSigned(w) >> 52); }
inline Doubles SignedTopBits(Words w) {
  const Words biased = ((w >> 52) ^ 0x800) | 0x4330000000000000ull;
  return (__builtin_bit_cast(Doubles, biased) - 0x1p52) - 2048.0;
}

inline bool All(bool m) { return m; }
inline bool All(SignedWords m) {
  for (int k = 0; k < kLanes; ++k)
    if (m[k] == 0) return false;
  return true;
}

// table[index] and table[index + 1] in every lane, with one load of both per lane.
inline void GatherTwo(const double* table, std::uint64_t index, double& first, double& second) {
  first = table[index];
  second = table[index + 1];
}
inline void GatherTwo(const double* table, Words index, Doubles& first, Doubles& second) {
  static_assert(kLanes == 2);
  Doubles r0, r1;
  std::memcpy(&r0, table + index[0], sizeof r0);
  std::memcpy(&r1, table + index[1], sizeof r1);
  first = __builtin_shufflevector(r0, r1, 0, 2);
  second = __builtin_shufflevector(r0, r1, 1, 3);
}

// table[index] in every lane.
inline double Gather(const double* table, std::uint64_t index) { return table[index]; }
inline Doubles Gather(const double* table, Words index) {
  Doubles v;
  for (int k = 0; k < kLanes; ++k) v[k] = table[index[k]];
  return v;
}

// a in the lanes where mask is set, b in the others: a choice without a branch.
inline double Select(bool mask, double a, double b) { return mask ? a : b; }
inline Doubles Select(SignedWords mask, Doubles a, Doubles b) {
  const Words m = ToUnsigned(mask);
  return FromBitsOf<Doubles>((BitsOf(a) & m) | (BitsOf(b) & ~m));
}

// x in the lanes where mask is set, +0 in the others.
inline double Where(bool mask, double x) { return mask ? x : 0.0; }
inline Doubles Where(SignedWords mask, Doubles x) {
  return FromBitsOf<Doubles>(BitsOf(x) & ToUnsigned(mask));
}

// Masks combined through their bits: GCC turns & and | of comparisons' results into a trip
// of every lane through the integer registers.
inline bool And(bool a, bool b) { return a & b; }
inline SignedWords And(SignedWords a, SignedWords b) {
  return ToSigned(ToUnsigned(a) & ToUnsigned(b));
}
inline bool Or(bool a, bool b) { return a | b; }
inline SignedWords Or(SignedWords a, SignedWords b) {
  return ToSigned(ToUnsigned(a) | ToUnsigned(b));
}
template <class A, class B, class C, class... More>
inline auto And(A a, B b, C c, More... more) {
  return And(And(a, b), c, more...);
}

// The lanes where mask is clear.
inline bool Not(bool mask) { return !mask; }
inline SignedWords Not(SignedWords mask) { return ~mask; }

// x in every lane.
template <class V>
inline V Splat(double x) {
  if constexpr (std::is_same_v<V, double>) {
    return x;
  } else {
    V v;
    for (int k = 0; k < kLanes; ++k) v[k] = x;
    return v;
  }
}

}  // namespace talpore::portable
