// Uniform integers for the root finder's starting values.
#include "numeric/random_source.h"

#include <chrono>

namespace talpore {

namespace {

// The root finder's range, the distribution inlined with it as a constant: the same draws,
// its divisions by known numbers (two on the way to every search's first step).
template <typename Engine>
[[gnu::flatten]] int DrawHundred(Engine& engine) {
  return std::uniform_int_distribution<int>(0, 99)(engine);
}

template <typename Engine>
int DrawUniform(Engine& engine, int n) {
  if (n <= 1) return 0;
  if (n == 100) return DrawHundred(engine);
  return std::uniform_int_distribution<int>(0, n - 1)(engine);
}

// Spreads the clock ticks over all bits, so that seeds a few nanoseconds apart give
// unrelated sequences.
std::uint32_t MixTicks(std::uint64_t ticks) {
  ticks += 0x9E3779B97F4A7C15ull;
  ticks = (ticks ^ (ticks >> 30)) * 0xBF58476D1CE4E5B9ull;
  ticks = (ticks ^ (ticks >> 27)) * 0x94D049BB133111EBull;
  return static_cast<std::uint32_t>(ticks ^ (ticks >> 31));
}

}  // namespace

void ClockSeededRandom::Reseed() {
  // Nanosecond ticks: two calls in a row still get different starting values.
  const auto ticks = std::chrono::high_resolution_clock::now().time_since_epoch().count();
  engine_.seed(MixTicks(static_cast<std::uint64_t>(ticks)));
}

int ClockSeededRandom::Uniform(int n) { return DrawUniform(engine_, n); }

int FixedSeedRandom::Uniform(int n) { return DrawUniform(engine_, n); }

}  // namespace talpore
