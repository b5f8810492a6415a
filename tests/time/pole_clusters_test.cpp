// Multiple real poles as the root finder gives them (exactly equal), against closed-form responses.
#include <gtest/gtest.h>

#include <cmath>

#include "numeric/condition.h"
#include "numeric/roots.h"
#include "time/evaluation.h"
#include "time/output_transform.h"
#include "time/residues.h"

namespace talpore {
namespace {

double Binomial(int n, int k) {
  double r = 1.0;
  for (int i = 1; i <= k; ++i) r = r * (n - k + i) / i;
  return r;
}

// G(s) = aⁿ/(s + a)ⁿ with the poles as the program finds them, and a step.
SystemModel PowerOfFirstOrder(double a, int n, std::uint32_t seed) {
  SystemModel m;
  m.numDegree = 0;
  m.num[0] = std::pow(a, n);
  m.denDegree = n;
  for (int i = 0; i <= n; ++i) m.den[i] = Binomial(n, i) * std::pow(a, i);
  FixedSeedRandom random(seed);
  FindRoots(n, m.den, m.poles, random);
  ConditionPoles(m.poles, n);
  m.inputKind = 2;
  CaptureOutputTransform(m);
  ComputeResidues(m);
  return m;
}

// Step response of aⁿ/(s + a)ⁿ: 1 - e^(-at)·Σ_(k<n) (at)^k/k!.
double ClosedFormStep(double a, int n, double t) {
  double sum = 0.0, term = 1.0;
  for (int k = 0; k < n; ++k) {
    sum += term;
    term *= a * t / (k + 1);
  }
  return 1.0 - std::exp(-a * t) * sum;
}

TEST(PoleClusters, PowersOfAFirstOrderFactorGiveTheirClosedFormStep) {
  for (double a : {1.0, 2.0, 3.0, 5.0, 10.0}) {
    for (int n = 2; n <= 7; ++n) {
      for (std::uint32_t seed : {0u, 4u, 9u}) {
        const SystemModel m = PowerOfFirstOrder(a, n, seed);
        SCOPED_TRACE(testing::Message() << "a " << a << " n " << n << " seed " << seed);
        ASSERT_TRUE(m.residuesValid);
        ASSERT_EQ(m.complexPoleCount, 0);
        ASSERT_EQ(m.realPoleCount, 2);
        for (int i = 0; i <= 40; ++i) {
          const double t = i * (3.0 * n / a) / 40;
          EXPECT_NEAR(OutputAt(m, t), ClosedFormStep(a, n, t), 1e-9);
        }
      }
    }
  }
}

TEST(PoleClusters, DistinctNearbyPolesStayApart) {
  // (s + 1)(s + 1.02)(s + 1.04): within 5 % of each other, but three simple roots.
  SystemModel m;
  m.numDegree = 0;
  m.num[0] = 1.0;
  m.denDegree = 3;
  m.den = {1.0, 3.06, 3.1208, 1.0608};
  m.poles.re = {0, -1.0, -1.02, -1.04};
  m.inputKind = 1;
  CaptureOutputTransform(m);
  ComputeResidues(m);
  ASSERT_EQ(m.realPoleCount, 3);
  // 1/((s+1)(s+1.02)(s+1.04)) = 1250/(s+1) - 2500/(s+1.02) + 1250/(s+1.04)
  EXPECT_NEAR(m.realResidues[1][1], 1250.0, 1e-6);
  EXPECT_NEAR(m.realResidues[2][1], -2500.0, 1e-6);
  EXPECT_NEAR(m.realResidues[3][1], 1250.0, 1e-6);
}

TEST(PoleClusters, PolesMadeEqualByTheConditioningKeepTheirValue) {
  // (s + 1)(s + 1.0015): two simple poles that the conditioning makes one double pole.
  SystemModel m;
  m.numDegree = 0;
  m.num[0] = 1.0;
  m.denDegree = 2;
  m.den = {1.0, 2.0015, 1.0015};
  FixedSeedRandom random(3);
  FindRoots(2, m.den, m.poles, random);
  ConditionPoles(m.poles, 2);
  ASSERT_EQ(m.poles.re[1], m.poles.re[2]);
  m.inputKind = 1;
  CaptureOutputTransform(m);
  ComputeResidues(m);
  ASSERT_EQ(m.realPoleCount, 1);
  ASSERT_EQ(m.realMultiplicity[1], 2);
  EXPECT_EQ(m.realPoles[1].re, m.poles.re[1]);
  // The fractions are those of the cleaned system with the same static gain,
  // 1/(1.0015·(s - p)²): the terms 1/1.0015/(s - p)² and 0/(s - p).
  EXPECT_NEAR(m.realResidues[1][1], 1.0 / 1.0015, 1e-12);
  EXPECT_NEAR(m.realResidues[1][2], 0.0, 1e-12);
}

TEST(PoleClusters, StepOfPolesMadeEqualStartsAtZeroAndEndsAtTheStaticGain) {
  // (s + 1)(s + 1.001) and (s + 1)(s + 1.0015)(s + 5), steps: the cleaning merges the
  // close pair; the step y = K·(1 - ...) of the cleaned system starts at 0 and settles at
  // the static gain of the coefficients.
  struct Case {
    int degree;
    CoeffArray den;
  };
  for (const Case& c : {Case{2, {1.0, 2.001, 1.001}},
                        Case{3, {1.0, 7.0015, 11.0090, 5.0075}}}) {
    SystemModel m;
    m.numDegree = 0;
    m.num[0] = 2.0;
    m.denDegree = c.degree;
    m.den = c.den;
    FixedSeedRandom random(5);
    FindRoots(c.degree, m.den, m.poles, random);
    ConditionPoles(m.poles, c.degree);
    m.inputKind = 2;
    CaptureOutputTransform(m);
    ComputeResidues(m);
    SCOPED_TRACE(c.degree);
    ASSERT_TRUE(m.residuesValid);
    ASSERT_EQ(m.realMultiplicity[1], 2);
    const double gain = 2.0 / c.den[c.degree];
    EXPECT_NEAR(OutputAt(m, 0.0), 0.0, 1e-12);
    EXPECT_NEAR(OutputAt(m, 60.0), gain, 1e-12);
    for (int i = 1; i <= 100; ++i) EXPECT_GE(OutputAt(m, 0.05 * i), 0.0);
  }
}

}  // namespace
}  // namespace talpore
