// The root finder's search on ordinary polynomials follows the factor search step for
// step: same draws, same corrections, same quotient (not made monic), same storage order. The
// reference below is a plain transcription of the procedure, with no guards of its own;
// a case where it meets a non-finite value or needs more runs than the finder allows is
// not ordinary and is skipped.
#include <gtest/gtest.h>

#include <cmath>
#include <random>

#include "numeric/bairstow.h"
#include "numeric/roots.h"

namespace talpore {
namespace {

struct Transcribed {
  bool ordinary = true;
  RootSet roots;
};

void SolveFactor(double x, double y, RootSet& roots, int next) {
  const double disc = x * x - 4.0 * y;
  if (disc > 0.0) {
    roots.re[next] = (std::sqrt(disc) + x) / 2.0;
    roots.re[next + 1] = (x - std::sqrt(disc)) / 2.0;
    roots.im[next] = roots.im[next + 1] = 0.0;
  } else if (disc == 0.0) {
    roots.re[next] = roots.re[next + 1] = x / 2.0;
    roots.im[next] = roots.im[next + 1] = 0.0;
  } else {
    roots.re[next] = roots.re[next + 1] = x / 2.0;
    roots.im[next] = std::sqrt(-disc) / 2.0;
    roots.im[next + 1] = -std::sqrt(-disc) / 2.0;
  }
}

// One factor of a[0..n]; false when no run converges within the finder's bound or a
// value stops being finite.
bool SearchFactor(const CoeffArray& a, int n, RandomSource& random, CoeffArray& b, double& x,
                  double& y) {
  CoeffArray c{};
  for (int run = 0; run < kFactorSearchRuns; ++run) {
    x = 1 + random.Uniform(100);
    y = random.Uniform(100);
    int stepsLeft = 100;
    b[0] = a[0];
    c[0] = a[0];
    double change = 0.0;
    do {
      b[1] = x * b[0] + a[1];
      c[1] = x * c[0] + b[1];
      for (int k = 2; k <= n; ++k) b[k] = a[k] + x * b[k - 1] - y * b[k - 2];
      for (int k = 2; k <= n - 2; ++k) c[k] = b[k] + x * c[k - 1] - y * c[k - 2];
      c[n - 1] = x * c[n - 2] - y * c[n - 3];
      const double det = c[n - 2] * c[n - 2] - c[n - 1] * c[n - 3];
      const double xNew = x + (b[n] * c[n - 3] - b[n - 1] * c[n - 2]) / det;
      const double yNew = y + (b[n] * c[n - 2] - b[n - 1] * c[n - 1]) / det;
      if (!std::isfinite(det) || !std::isfinite(xNew) || !std::isfinite(yNew)) return false;
      change = std::fabs(yNew - y) + std::fabs(xNew - x);
      x = xNew;
      y = yNew;
      stepsLeft -= 1;
    } while (change >= 1e-8 && stepsLeft != 0);
    if (stepsLeft != 0) return true;
  }
  return false;
}

Transcribed TranscribedRoots(int degree, CoeffArray work, RandomSource& random) {
  Transcribed result;
  random.Reseed();
  int remaining = degree, next = 1;
  while (work[remaining] == 0.0) {
    result.roots.re[next] = result.roots.im[next] = 0.0;
    ++next;
    --remaining;
  }
  CoeffArray quotient{};
  while (remaining != 0) {
    double x = 0.0, y = 0.0;
    if (remaining > 2 && !SearchFactor(work, remaining, random, quotient, x, y)) return {false, {}};
    if (remaining == 2) {
      x = -work[1] / work[0];
      y = work[2] / work[0];
    }
    if (remaining == 1) {
      result.roots.re[next] = -work[1] / work[0];
      result.roots.im[next] = 0.0;
      remaining = 0;
    } else {
      SolveFactor(x, y, result.roots, next);
      next += 2;
      remaining -= 2;
    }
    for (int i = 0; i <= remaining; ++i) work[i] = quotient[i];
  }
  return result;
}

// Teaching-sized polynomials: products of real and complex factors with a leading
// coefficient other than 1, plain random coefficients, and trailing zeros; some of them
// multiplied by a huge or tiny decimal factor that the range of a real still allows.
CoeffArray OrdinaryPolynomial(std::mt19937& engine, int n) {
  std::uniform_real_distribution<double> unit(-1.0, 1.0);
  CoeffArray a{};
  if (engine() % 2 == 0) {
    a[0] = std::round(10 * unit(engine)) / 2;
    if (a[0] == 0.0) a[0] = 3.0;
    for (int i = 1; i <= n; ++i) a[i] = std::round(200 * unit(engine)) / 10;
  } else {
    a[0] = 0.5 + 4 * std::fabs(unit(engine));
    int degree = 0;
    while (degree < n) {
      const double sigma = 5 * unit(engine), omega = 3 * std::fabs(unit(engine));
      const bool pair = degree + 2 <= n && engine() % 2 == 0;
      const double factor[3] = {1.0, pair ? -2 * sigma : -sigma, sigma * sigma + omega * omega};
      const int added = pair ? 2 : 1;
      // Multiplied in place from the top down, so every a[i − k] read is still the old one.
      for (int i = degree + added; i >= 1; --i) {
        for (int k = 1; k <= added && i - k >= 0; ++k) a[i] += factor[k] * a[i - k];
      }
      degree += pair ? 2 : 1;
    }
  }
  if (engine() % 5 == 0) a[n] = 0.0;
  if (engine() % 4 == 0) {
    const int decade = 31 + static_cast<int>(engine() % 7);
    const double factor = std::pow(10.0, engine() % 2 ? decade : -decade);
    for (int i = 0; i <= n; ++i) a[i] *= factor;
  }
  return a;
}

TEST(SearchRoots, OrdinaryPolynomialsFollowTheFactorSearchBitForBit) {
  std::mt19937 engine(31);
  int compared = 0;
  for (int trial = 0; trial < 3000; ++trial) {
    const int n = 1 + trial % 7;
    const CoeffArray a = OrdinaryPolynomial(engine, n);
    FixedSeedRandom forReference(trial), forFinder(trial);
    const Transcribed expected = TranscribedRoots(n, a, forReference);
    if (!expected.ordinary) continue;
    ++compared;
    RootSet roots;
    ASSERT_EQ(SearchRoots(n, a, roots, forFinder), n);
    for (int i = 1; i <= n; ++i) {
      ASSERT_EQ(roots.re[i], expected.roots.re[i]) << "trial " << trial << " root " << i;
      ASSERT_EQ(roots.im[i], expected.roots.im[i]) << "trial " << trial << " root " << i;
    }
  }
  EXPECT_GT(compared, 2900);  // the skipped cases stay rare
}

}  // namespace
}  // namespace talpore
