// Building Y(s) = G(s)·U(s), grouping its poles, and the failures of the residues.
#include "time/output_transform.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "time/residues.h"

namespace talpore {
namespace {

struct Root {
  double re, im;
};

// G(s) with the given poles already found (a pair as two entries, positive part first).
SystemModel Model(std::vector<double> num, std::vector<double> den, std::vector<Root> poles,
                  int kind, double amplitude = 1.0, double pulsation = 1.0) {
  SystemModel m;
  // Coefficients run from the highest power down, so the degree is the size less one and neither
  // vector may be empty.
  m.numDegree = static_cast<int>(num.size()) - 1;
  m.denDegree = static_cast<int>(den.size()) - 1;
  for (std::size_t i = 0; i < num.size(); ++i) m.num[i] = num[i];
  for (std::size_t i = 0; i < den.size(); ++i) m.den[i] = den[i];
  // Poles are stored from index 1 exactly as given, not computed from den, so a test can hand over
  // poles that disagree with the denominator.
  for (std::size_t i = 0; i < poles.size(); ++i) {
    m.poles.re[i + 1] = poles[i].re;
    m.poles.im[i + 1] = poles[i].im;
  }
  m.inputKind = kind;
  m.sineAmplitude = amplitude;
  m.sinePulsation = pulsation;
  // The capture comes after the coefficients and poles are in place, since later calculations
  // restart from it. The input fields may still change afterwards, as some tests do.
  CaptureOutputTransform(m);
  return m;
}

// Keeps the real parts only, highest power first, up to the polynomial's current degree.
std::vector<double> Coefficients(const ComplexPoly& p) {
  std::vector<double> c;
  for (int i = 0; i <= p.degree; ++i) c.push_back(p.coef[i].re);
  return c;
}

TEST(OutputTransform, InputsApplied) {
  // (s + 2)/(s + 1) = 1 + 1/(s + 1): the constant 1 goes to directTerm and the remainder 1 stays
  // as numerator.
  SystemModel biproper = Model({1, 2}, {1, 1}, {{-1, 0}}, 1);
  RestoreOutputTransform(biproper);
  ApplyInputSignal(biproper);
  EXPECT_EQ(biproper.directTerm, 1.0);
  EXPECT_EQ(Coefficients(biproper.outNum), std::vector<double>({1}));
  EXPECT_EQ(Coefficients(biproper.outDen), std::vector<double>({1, 1}));

  // The input is 2·3/(s² + 9), so the numerator is 6 and the denominator (s + 1)(s² + 9) = s³ + s²
  // + 9s + 9.
  SystemModel sine = Model({1}, {1, 1}, {{-1, 0}}, 3, 2.0, 3.0);
  RestoreOutputTransform(sine);
  ApplyInputSignal(sine);
  EXPECT_EQ(Coefficients(sine.outNum), std::vector<double>({6}));
  EXPECT_EQ(Coefficients(sine.outDen), std::vector<double>({1, 1, 9, 9}));
  ASSERT_EQ(sine.complexPoleCount, 1);
  EXPECT_EQ(sine.complexPoles[1].re, 0.0);
  // A pair is represented by its member with the negative imaginary part.
  EXPECT_EQ(sine.complexPoles[1].im, -3.0);
}

TEST(OutputTransform, StepPoleMergesWithTheOrigin) {
  // Y(s) = 1/(s²(s + 1)) = 1/s² - 1/s + 1/(s + 1). In realResidues the second index starts at the
  // highest order, so [1][1] belongs to 1/s² and [1][2] to 1/s.
  SystemModel m = Model({1}, {1, 1, 0}, {{0, 0}, {-1, 0}}, 2);
  ComputeResidues(m);
  EXPECT_EQ(Coefficients(m.outDen), std::vector<double>({1, 1, 0, 0}));
  ASSERT_EQ(m.realPoleCount, 2);
  EXPECT_EQ(m.realPoles[1].re, 0.0);
  EXPECT_EQ(m.realMultiplicity[1], 2);
  EXPECT_EQ(m.realPoles[2].re, -1.0);
  EXPECT_EQ(m.realMultiplicity[2], 1);
  EXPECT_DOUBLE_EQ(m.realResidues[1][1], 1.0);   // 1/s²
  EXPECT_DOUBLE_EQ(m.realResidues[1][2], -1.0);  // 1/s
  EXPECT_DOUBLE_EQ(m.realResidues[2][1], 1.0);
}

TEST(OutputTransform, EveryChoiceRestartsFromTheCapturedFunction) {
  SystemModel m = Model({1}, {1, 1}, {{-1, 0}}, 3, 1.0, 1.0);
  ComputeResidues(m);
  m.inputKind = 2;
  ComputeResidues(m);
  // The repeated call must change nothing. Were the step applied to the previous result, the
  // denominator would gain another factor s.
  ComputeResidues(m);
  EXPECT_EQ(Coefficients(m.outDen), std::vector<double>({1, 1, 0}));
  EXPECT_EQ(m.complexPoleCount, 0);
  ASSERT_EQ(m.realPoleCount, 2);
  // 1/(s(s + 1)) = 1/s - 1/(s + 1); the system's own pole comes first and the one from the step
  // after it.
  EXPECT_DOUBLE_EQ(m.realResidues[1][1], -1.0);
  EXPECT_DOUBLE_EQ(m.realResidues[2][1], 1.0);
}

TEST(OutputTransform, IdenticalPairsAreOneRepeatedPair) {
  // Two copies of s² + 1, identical as the root finder returns them.
  SystemModel m = Model({1}, {1, 0, 2, 0, 1}, {{0, 1.0}, {0, -1.0}, {0, 1.0}, {0, -1.0}}, 1);
  // Restoring and grouping without ComputeResidues tests the grouping alone.
  RestoreOutputTransform(m);
  GroupComplexPoles(m);
  ASSERT_EQ(m.complexPoleCount, 1);
  EXPECT_EQ(m.complexMultiplicity[1], 2);
  EXPECT_EQ(m.complexPoles[1].re, 0.0);
  EXPECT_EQ(m.complexPoles[1].im, -1.0);
  // Pairs 1e-3 apart stay two pairs.
  SystemModel apart =
      Model({1}, {1, 0, 2, 0, 1}, {{0, 1.0}, {0, -1.0}, {0, 1.001}, {0, -1.001}}, 1);
  RestoreOutputTransform(apart);
  GroupComplexPoles(apart);
  // The coefficients are the same as above, so the different count comes from the listed poles.
  EXPECT_EQ(apart.complexPoleCount, 2);
}

TEST(OutputTransform, ImpulseIntoCubeOfTheOrigin) {
  SystemModel m = Model({1}, {1, 0, 0, 0}, {{0, 0}, {0, 0}, {0, 0}}, 1);
  ComputeResidues(m);
  ASSERT_EQ(m.realPoleCount, 1);
  EXPECT_EQ(m.realMultiplicity[1], 3);
  // 1/s³ is already a single fraction, so only the highest order has a coefficient.
  EXPECT_EQ(m.realResidues[1][1], 1.0);
  EXPECT_EQ(m.realResidues[1][2], 0.0);
  EXPECT_EQ(m.realResidues[1][3], 0.0);
}

TEST(Residues, DivisionByZeroOrOverflowIsReported) {
  // A pole given as simple that is double in the denominator: (s - p) stays in Dr.
  SystemModel wrongMultiplicity = Model({1}, {1, 0, 0}, {{0, 0}, {5, 0}}, 1);
  // Taking one factor s out of s² leaves s, which is 0 at the pole 0 where it has to divide.
  ComputeResidues(wrongMultiplicity);
  EXPECT_FALSE(wrongMultiplicity.residuesValid);
  // ω² overflows the denominator of Y(s).
  SystemModel hugePulsation = Model({1}, {1, 1}, {{-1, 0}}, 3, 1.0, 1e200);
  // (1e200)² would be 1e400, beyond the largest double of about 1.8e308.
  ComputeResidues(hugePulsation);
  EXPECT_FALSE(hugePulsation.residuesValid);
  // The same system with a sensible input is valid again.
  hugePulsation.sinePulsation = 2.0;
  // The same object is used again, so a failure must not outlast the next calculation.
  ComputeResidues(hugePulsation);
  EXPECT_TRUE(hugePulsation.residuesValid);
}

}  // namespace
}  // namespace talpore
