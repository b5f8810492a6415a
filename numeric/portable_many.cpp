// ln x for lanes of arguments: the single function's common path on every lane at once,
// then the single function itself for the lanes that need another path.
#include <cstring>

#include "numeric/portable_kernels.h"
#include "numeric/portable_math.h"

namespace talpore::portable {
namespace {

Doubles Load(const double* p) {
  Doubles v;
  std::memcpy(&v, p, sizeof v);
  return v;
}

void Store(Doubles v, double* p) { std::memcpy(p, &v, sizeof v); }

// The lanes of x that need another path than the common one, by the single function.
[[gnu::noinline]] Doubles LogOfOtherLanes(Doubles x, Doubles out, SignedWords common) {
  for (int k = 0; k < kLanes; ++k)
    if (!common[k]) out[k] = Log(x[k]);
  return out;
}

// Inline in the array form, whose loop then keeps the kernel's constants at hand.
[[gnu::always_inline]] inline Doubles LogOfLanes(Doubles x) {
  const Pair<Doubles> l = kernels::LogAwayFromOne<Doubles>(BitsOf(x), Doubles{});
  const SignedWords common = kernels::LogIsCommon(x);
  if (!All(common)) return LogOfOtherLanes(x, l.hi + l.lo, common);
  return l.hi + l.lo;
}

}  // namespace

Doubles Log(Doubles x) { return LogOfLanes(x); }

void LogMany(const double* x, double* out, int count) {
  int i = 0;
  for (; i + kLanes <= count; i += kLanes) Store(LogOfLanes(Load(x + i)), out + i);
  for (; i < count; ++i) out[i] = Log(x[i]);
}

}  // namespace talpore::portable
