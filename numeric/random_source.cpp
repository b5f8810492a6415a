// Uniform integers for the root finder's starting values.
#include "numeric/random_source.h"

#include <chrono>

namespace talpore {

namespace {

int DrawUniform(std::mt19937& engine, int n) {
  if (n <= 1) return 0;
  return std::uniform_int_distribution<int>(0, n - 1)(engine);
}

}  // namespace

void ClockSeededRandom::Reseed() {
  // Nanosecond ticks: two calls in a row still get different starting values.
  const auto ticks = std::chrono::high_resolution_clock::now().time_since_epoch().count();
  const auto wide = static_cast<std::uint64_t>(ticks);
  std::seed_seq seeds{static_cast<std::uint32_t>(wide), static_cast<std::uint32_t>(wide >> 32)};
  engine_.seed(seeds);
}

int ClockSeededRandom::Uniform(int n) { return DrawUniform(engine_, n); }

int FixedSeedRandom::Uniform(int n) { return DrawUniform(engine_, n); }

}  // namespace talpore
