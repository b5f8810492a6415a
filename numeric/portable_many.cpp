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

}  // namespace

Doubles Log(Doubles x) {
  const Pair<Doubles> l = kernels::LogAwayFromOne<Doubles>(BitsOf(x), Doubles{});
  Doubles out = l.hi + l.lo;
  const SignedWords common = kernels::LogIsCommon(x);
  if (!All(common)) {
    for (int k = 0; k < kLanes; ++k)
      if (!common[k]) out[k] = Log(x[k]);
  }
  return out;
}

void LogMany(const double* x, double* out, int count) {
  int i = 0;
  for (; i + kLanes <= count; i += kLanes) Store(Log(Load(x + i)), out + i);
  for (; i < count; ++i) out[i] = Log(x[i]);
}

}  // namespace talpore::portable
