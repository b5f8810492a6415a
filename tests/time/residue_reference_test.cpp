// Partial-fraction coefficients and y(t) against references made with NumPy/SciPy.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "numeric/condition.h"
#include "numeric/roots.h"
#include "tests/time/time_fixture.h"
#include "time/evaluation.h"
#include "time/output_transform.h"
#include "time/residues.h"

namespace talpore {
namespace {

using testing::ReadReferenceCases;
using testing::ReferenceCase;

// The stored coefficient of the given pole and power, or NaN when the pole is absent.
Complex StoredCoefficient(const SystemModel& m, Complex pole, int power) {
  // The distance allowed is 1e-9 absolute up to magnitude 1 and relative beyond it, so a pole at
  // the origin can still match and one of magnitude 100 may be off by 1e-7.
  const auto near = [&](Complex p) {
    return std::hypot(p.re - pole.re, p.im - pole.im) <=
           1e-9 * std::max(1.0, std::hypot(pole.re, pole.im));
  };
  // Real and complex poles are kept in separate arrays, both counted from 1; a reference pole
  // belongs with the real ones only if its imaginary part is exactly zero.
  if (pole.im == 0.0) {
    for (int i = 1; i <= m.realPoleCount; ++i) {
      if (near(m.realPoles[i]) && power <= m.realMultiplicity[i]) {
        // Coefficients are stored from the highest power down: with multiplicity 3, power 3 is at
        // index 1 and power 1 at index 3.
        return {m.realResidues[i][m.realMultiplicity[i] - power + 1], 0.0};
      }
    }
  } else {
    for (int i = 1; i <= m.complexPoleCount; ++i) {
      if (near(m.complexPoles[i]) && power <= m.complexMultiplicity[i]) {
        return m.complexResidues[i][m.complexMultiplicity[i] - power + 1];
      }
    }
  }
  // EXPECT_NEAR fails on NaN whatever its tolerance, so a missing pole cannot pass as a
  // coefficient near zero.
  return {std::nan(""), std::nan("")};
}

double LargestMagnitude(const std::vector<double>& v) {
  // Starting from 1 keeps the scale from vanishing for an empty or very small response.
  double m = 1.0;
  for (double x : v) m = std::max(m, std::fabs(x));
  return m;
}

void ExpectSamplesMatch(const SystemModel& model, const ReferenceCase& c, double tolerance) {
  // One scale serves the whole response, so samples near a zero crossing are not held to an error
  // relative to their own tiny value.
  const double scale = LargestMagnitude(c.outputs);
  for (std::size_t i = 0; i < c.times.size(); ++i) {
    EXPECT_NEAR(OutputAt(model, c.times[i]), c.outputs[i], tolerance * scale)
        << "t = " << c.times[i];
  }
}

TEST(ResidueReference, ExactPolesGiveTheReferenceCoefficientsAndResponse) {
  const auto cases = ReadReferenceCases();
  // Without this an empty fixture would pass, since the loop would check nothing.
  ASSERT_FALSE(cases.empty());
  for (const ReferenceCase& c : cases) {
    SCOPED_TRACE(c.name);
    SystemModel model = testing::ModelFor(c);
    // The poles come straight from the reference, with no root finding, so a mismatch here does
    // not stem from inexact poles.
    CaptureOutputTransform(model);
    ComputeResidues(model);
    ASSERT_TRUE(model.residuesValid);
    EXPECT_NEAR(model.directTerm, c.direct, 1e-12);
    // A pole of multiplicity m owns m coefficients, so a pole split in two or left out shows up
    // here even when the coefficients looked up below all match.
    int poleTerms = 0;
    for (int i = 1; i <= model.realPoleCount; ++i) poleTerms += model.realMultiplicity[i];
    for (int i = 1; i <= model.complexPoleCount; ++i) poleTerms += model.complexMultiplicity[i];
    EXPECT_EQ(poleTerms, static_cast<int>(c.coefficients.size()));
    for (const auto& r : c.coefficients) {
      const Complex got = StoredCoefficient(model, r.pole, r.power);
      // Both parts share a tolerance taken from the modulus, so a small imaginary part beside a
      // large real one is not judged by its own size.
      const double tolerance = 1e-6 * std::max(1.0, std::hypot(r.value.re, r.value.im));
      EXPECT_NEAR(got.re, r.value.re, tolerance)
          << "pole " << r.pole.re << " " << r.pole.im << " power " << r.power;
      EXPECT_NEAR(got.im, r.value.im, tolerance)
          << "pole " << r.pole.re << " " << r.pole.im << " power " << r.power;
    }
    ExpectSamplesMatch(model, c, 1e-6);
  }
}

// The same systems with the poles as the program finds them: the copies of a repeated
// pole come out a little apart (real copies of a sevenfold pole by a percent, partly as
// complex pairs), and only grouped back into one pole do they give the right response.
TEST(ResidueReference, FoundPolesGiveTheReferenceResponse) {
  for (const ReferenceCase& c : ReadReferenceCases()) {
    SCOPED_TRACE(c.name);
    for (std::uint32_t seed : {1u, 7u, 19u}) {
      SystemModel model = testing::ModelFor(c);
      FixedSeedRandom random(seed);
      // This replaces the reference poles that ModelFor copied in; the residues are then computed
      // from the found ones.
      FindRoots(model.denDegree, model.den, model.poles, random);
      ConditionPoles(model.poles, model.denDegree);
      CaptureOutputTransform(model);
      ComputeResidues(model);
      ASSERT_TRUE(model.residuesValid);
      ExpectSamplesMatch(model, c, 1e-6);
    }
  }
}

TEST(ResidueReference, RepeatedPairsAreGroupedWhateverTheRootFinderSeed) {
  const auto cases = ReadReferenceCases();
  for (const char* name :
       {"double_pair_step", "triple_pair_impulse", "resonant_sine", "quadruple_pair_sine"}) {
    const auto c = std::find_if(cases.begin(), cases.end(),
                                [&](const ReferenceCase& r) { return r.name == name; });
    // Guards the dereference below and catches a case renamed in the fixture.
    ASSERT_NE(c, cases.end());
    for (std::uint32_t seed = 0; seed < 50; ++seed) {
      SystemModel model = testing::ModelFor(*c);
      FixedSeedRandom random(seed);
      FindRoots(model.denDegree, model.den, model.poles, random);
      ConditionPoles(model.poles, model.denDegree);
      CaptureOutputTransform(model);
      ComputeResidues(model);
      // A pair counts once whatever its multiplicity; copies left ungrouped would raise the count.
      ASSERT_EQ(model.complexPoleCount, 1) << name << " seed " << seed;
    }
  }
}

}  // namespace
}  // namespace talpore
