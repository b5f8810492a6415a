#pragma once
// Uniform integers 0..n-1 for the root finder's starting values.
#include <cstdint>
#include <random>

namespace talpore {

class RandomSource {
 public:
  virtual ~RandomSource() = default;
  // Called at the start of every FindRoots call.
  virtual void Reseed() = 0;
  // A uniform integer in 0..n-1 (n >= 1).
  virtual int Uniform(int n) = 0;
};

// The program's source: reseeded from the clock at every call. A small engine, because
// the locus sweep reseeds 300 times in a row and a large state would cost more to seed
// than most root searches take.
class ClockSeededRandom final : public RandomSource {
 public:
  void Reseed() override;
  int Uniform(int n) override;

 private:
  std::minstd_rand engine_;
};

// For tests: a fixed seed; Reseed() restarts the same sequence.
class FixedSeedRandom final : public RandomSource {
 public:
  explicit FixedSeedRandom(std::uint32_t seed) : seed_(seed), engine_(seed) {}
  void Reseed() override { engine_.seed(seed_); }
  int Uniform(int n) override;

 private:
  std::uint32_t seed_;
  std::mt19937 engine_;
};

}  // namespace talpore
