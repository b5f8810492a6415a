// The terms of y(t), their limits, and the real form of a pair coefficient.
#include "time/evaluation.h"

#include <gtest/gtest.h>

#include <cmath>
#include <complex>
#include <numbers>

namespace talpore {
namespace {

TEST(Evaluation, FactorialAndPowersOfT) {
  EXPECT_EQ(Factorial(0), 1.0);
  EXPECT_EQ(Factorial(1), 1.0);
  EXPECT_EQ(Factorial(8), 40320.0);
  // At t = 0 a simple term is its coefficient, higher orders are 0.
  EXPECT_EQ(RealPoleTerm(0.0, 2.5, 1, -3.0), 2.5);
  EXPECT_EQ(RealPoleTerm(0.0, 2.5, 2, -3.0), 0.0);
  EXPECT_EQ(ComplexPairTerm(0.0, 2.0, -1.0, 3.0, std::numbers::pi / 2, 1), 2.0);
  EXPECT_EQ(ComplexPairTerm(0.0, 2.0, -1.0, 3.0, std::numbers::pi / 2, 3), 0.0);
  // c·t^q/q!·e^(pt) for q up to 8.
  EXPECT_NEAR(RealPoleTerm(2.0, 3.0, 9, -0.5), 3.0 * 256.0 / 40320.0 * std::exp(-1.0), 1e-15);
  EXPECT_NEAR(ComplexPairTerm(1.5, 2.0, -0.2, 3.0, 0.4, 3),
              2.0 * 1.5 * 1.5 / 2.0 * std::exp(-0.3) * std::sin(4.5 + 0.4), 1e-14);
}

TEST(Evaluation, ExponentLimits) {
  // p = 2: exactly at t = 15 the exponential is used, beyond it the term is 1E15.
  EXPECT_DOUBLE_EQ(RealPoleTerm(15.0, 1.0, 1, 2.0), std::exp(30.0));
  EXPECT_EQ(RealPoleTerm(15.05, -7.0, 3, 2.0), 1e15);
  EXPECT_EQ(ComplexPairTerm(15.05, -7.0, 2.0, 1.0, 0.0, 1), 1e15);
  // p = -100: beyond t = 0.8 the term is 0.
  EXPECT_GT(RealPoleTerm(0.8, 1.0, 1, -100.0), 0.0);
  EXPECT_EQ(RealPoleTerm(0.81, 1.0, 1, -100.0), 0.0);
  EXPECT_EQ(ComplexPairTerm(0.81, 1.0, -100.0, 1.0, 1.0, 2), 0.0);
  // A pole at the origin gives a constant.
  EXPECT_EQ(RealPoleTerm(1e6, 0.75, 1, 0.0), 0.75);
}

TEST(Evaluation, HugeTimesStayFinite) {
  EXPECT_EQ(RealPoleTerm(1e200, 1.0, 9, 0.0), 1e300);
  EXPECT_EQ(RealPoleTerm(1e200, -1.0, 9, 0.0), -1e300);
  EXPECT_EQ(RealPoleTerm(1e200, 0.0, 9, 0.0), 0.0);
  EXPECT_TRUE(std::isfinite(ComplexPairTerm(1e300, 1.0, 0.0, 1e10, 0.0, 5)));
}

TEST(Evaluation, SineFormIsTheSumOfTheConjugateTerms) {
  const double sigma = -0.3, omega = 2.0;
  for (Complex r :
       {Complex{-0.25, 0.25}, Complex{0.5, 0.0}, Complex{-0.5, 0.0}, Complex{0.0, 0.7},
        Complex{0.0, -0.7}, Complex{1.5, -2.5}, Complex{-1.5, -2.5}, Complex{0.0, 0.0}}) {
    const SineForm form = PairSineForm(r);
    for (double t : {0.0, 0.4, 1.3, 2.9}) {
      const std::complex<double> p(sigma, -omega);
      const double expected = 2.0 * std::real(std::complex<double>(r.re, r.im) * std::exp(p * t));
      EXPECT_NEAR(ComplexPairTerm(t, form.amplitude, sigma, omega, form.phase, 1), expected, 1e-13)
          << r.re << " " << r.im << " t " << t;
    }
  }
  const SineForm example = PairSineForm({-0.25, 0.25});
  EXPECT_NEAR(example.amplitude, -std::sqrt(0.5), 1e-15);
  EXPECT_NEAR(example.phase, 3.0 * std::numbers::pi / 4.0, 1e-15);
}

// 2|R| for residues whose squares overflow or underflow: 2·√2·|x| when re = ±im = x.
TEST(Evaluation, SineAmplitudeOfHugeAndTinyResidues) {
  for (double x : {1e200, 1e300, 1e-170, 1e-300}) {
    const SineForm form = PairSineForm({x, x});
    EXPECT_NEAR(form.amplitude / (2.0 * std::sqrt(2.0) * x), 1.0, 1e-15) << x;
    EXPECT_NEAR(form.phase, std::numbers::pi / 4.0, 1e-15) << x;
  }
}

TEST(Evaluation, SamplesOfAFirstOrderStep) {
  SystemModel m;
  m.realPoleCount = 2;
  m.realPoles[1] = {-1.0, 0.0};
  m.realPoles[2] = {0.0, 0.0};
  m.realMultiplicity[1] = m.realMultiplicity[2] = 1;
  m.realResidues[1][1] = -1.0;
  m.realResidues[2][1] = 1.0;
  m.directTerm = 5.0;  // an impulsive part never enters the samples
  FillSamples(m, 4.0);
  EXPECT_EQ(m.sampleCount, 401);
  for (int i = 0; i <= 400; i += 40) {
    EXPECT_NEAR(m.sampleTimes[i], i * 0.01, 1e-15);
    EXPECT_NEAR(m.sampleOutputs[i], 1.0 - std::exp(-i * 0.01), 1e-15);
  }
  EXPECT_EQ(m.sampleTimes[400], 4.0);
}

}  // namespace
}  // namespace talpore
