// Random stable and unstable systems of degree 1 to 7, with every input: the residues are
// finite or reported invalid, and the samples and the chart layout are always finite.
#include <gtest/gtest.h>

#include <cmath>
#include <complex>
#include <random>
#include <vector>

#include "numeric/condition.h"
#include "numeric/roots.h"
#include "time/evaluation.h"
#include "time/oscillogram_layout.h"
#include "time/output_transform.h"
#include "time/residues.h"

namespace talpore {
namespace {

// Monic polynomial from roots drawn in a box; some are repeated to make multiple poles.
int RandomDenominator(std::mt19937& gen, CoeffArray& den) {
  std::uniform_int_distribution<int> degreeOf(1, 7);
  std::uniform_real_distribution<double> part(-5.0, 5.0);
  std::bernoulli_distribution repeat(0.3), pair(0.4);
  const int degree = degreeOf(gen);
  std::vector<std::complex<double>> roots;
  while (static_cast<int>(roots.size()) < degree) {
    // The last root of a pair is its conjugate, so copying it and then adding the conjugate of the
    // copy repeats the whole pair.
    if (!roots.empty() && repeat(gen)) {
      roots.push_back(roots.back());
      if (roots.back().imag() != 0.0 && static_cast<int>(roots.size()) < degree)
        roots.push_back(std::conj(roots.back()));
      continue;
    }
    // A pair is drawn only while two places are free.
    if (static_cast<int>(roots.size()) + 1 < degree && pair(gen)) {
      const std::complex<double> z(part(gen), std::fabs(part(gen)));
      roots.push_back(z);
      roots.push_back(std::conj(z));
    } else {
      // About one real root in ten is exactly 0, which puts poles at the origin.
      roots.push_back(std::bernoulli_distribution(0.1)(gen) ? 0.0 : part(gen));
    }
  }
  roots.resize(degree);
  std::vector<std::complex<double>> c{1.0};
  for (auto r : roots) {
    c.push_back(0.0);
    // Multiplies by (s - r) in place, from the end so that c[i - 1] still holds its old value: {1,
    // -2} with r = 3 becomes {1, -5, 6}.
    for (std::size_t i = c.size() - 1; i > 0; --i) c[i] -= r * c[i - 1];
  }
  for (int i = 0; i <= degree; ++i) den[i] = c[i].real();
  return degree;
}

TEST(TimeResponseStress, RandomSystemsAndInputsNeverGiveNonFiniteValues) {
  std::mt19937 gen(20261222);
  std::uniform_real_distribution<double> coefficient(-3.0, 3.0), logDuration(-2.0, 3.0);
  // Both generators run on through all the systems, so case n can be reproduced only by running
  // those before it.
  FixedSeedRandom random(3);
  int invalid = 0;
  for (int n = 0; n < 10000; ++n) {
    SystemModel m;
    m.denDegree = RandomDenominator(gen, m.den);
    m.numDegree = std::uniform_int_distribution<int>(0, m.denDegree)(gen);
    for (int i = 0; i <= m.numDegree; ++i) m.num[i] = coefficient(gen);
    // A zero leading coefficient would contradict numDegree.
    if (m.num[0] == 0.0) m.num[0] = 1.0;
    FindRoots(m.denDegree, m.den, m.poles, random);
    ConditionPoles(m.poles, m.denDegree);
    // The poles depend only on the denominator and are found once; the transform and residues are
    // redone because the input changes.
    for (int kind = 1; kind <= 3; ++kind) {
      m.inputKind = kind;
      // The exponential keeps both values positive, between about 0.05 and 20.
      m.sineAmplitude = std::exp(coefficient(gen));
      m.sinePulsation = std::exp(coefficient(gen));
      CaptureOutputTransform(m);
      ComputeResidues(m);
      if (!m.residuesValid) {
        ++invalid;
        continue;
      }
      // Durations spread evenly over the decades from 0.01 to 1000 s.
      FillSamples(m, std::pow(10.0, logDuration(gen)));
      for (int i = 0; i < kSampleCount; ++i) ASSERT_TRUE(std::isfinite(m.sampleOutputs[i])) << n;
      const OscillogramLayout l =
          LayOutOscillogram(m.sampleTimes, m.sampleOutputs, kSampleCount, kind, m.sineAmplitude);
      for (int i = 0; i < kSampleCount; ++i) {
        // The chart frame spans rows 30 to 450; a curve may go one pixel past it.
        ASSERT_TRUE(l.py[i] >= 29 && l.py[i] <= 451) << n;
      }
    }
  }
  // Invalid results are allowed, so their number is recorded without being checked.
  RecordProperty("invalid", invalid);
}

}  // namespace
}  // namespace talpore
