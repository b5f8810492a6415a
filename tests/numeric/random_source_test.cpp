// Random sources of the starting values.
#include "numeric/random_source.h"

#include <gtest/gtest.h>

#include <vector>

namespace talpore {
namespace {

// Checks the random sources through Reseed and Uniform: one repeats its sequence, the other starts
// a new one, and both keep to the range 0 to n - 1. Draws collects the values, and each test
// reseeds before drawing.
std::vector<int> Draws(RandomSource& random, int count, int n) {
  std::vector<int> values;
  for (int i = 0; i < count; ++i) values.push_back(random.Uniform(n));
  return values;
}

TEST(FixedSeedRandom, ReseedRestartsTheSameSequence) {
  FixedSeedRandom random(42);
  random.Reseed();
  const std::vector<int> first = Draws(random, 50, 100);
  random.Reseed();
  EXPECT_EQ(Draws(random, 50, 100), first);
}

TEST(RandomSources, DrawsStayInRangeAndCoverIt) {
  FixedSeedRandom fixed(7);
  ClockSeededRandom clock;
  for (RandomSource* random : std::vector<RandomSource*>{&fixed, &clock}) {
    random->Reseed();
    std::vector<int> seen(100, 0);
    for (int value : Draws(*random, 20000, 100)) {
      ASSERT_GE(value, 0);
      ASSERT_LT(value, 100);
      ++seen[value];
    }
    // Each value is expected about 200 times, so a gap by chance is practically impossible.
    for (int count : seen) EXPECT_GT(count, 0);
    EXPECT_EQ(random->Uniform(1), 0);
  }
}

TEST(ClockSeededRandom, EveryReseedStartsAFreshSequence) {
  ClockSeededRandom random;
  random.Reseed();
  const std::vector<int> first = Draws(random, 20, 100);
  random.Reseed();
  // Two independent runs of 20 draws agree with a chance of 1 in 100^20.
  EXPECT_NE(Draws(random, 20, 100), first);
}

}  // namespace
}  // namespace talpore
