// Step and impulse responses computed from the poles as the program finds them, against
// 50-digit references: simple and multiple poles alike are exact to working precision,
// so the samples are too.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "numeric/condition.h"
#include "numeric/roots.h"
#include "tests/support/root_references.h"
#include "time/evaluation.h"
#include "time/output_transform.h"
#include "time/residues.h"

namespace talpore {
namespace {

using testing::ReadRootReferences;
using testing::RootReferenceCase;

constexpr double kSampleTolerance = 1e-11;

TEST(RefinedPolesResponse, StepAndImpulseSamplesMatchTheReferences) {
  const std::vector<RootReferenceCase> cases = ReadRootReferences();
  ASSERT_FALSE(cases.empty());
  for (const RootReferenceCase& c : cases) {
    for (int kind : {1, 2}) {
      const std::vector<double>& expected = kind == 1 ? c.impulse : c.step;
      ASSERT_EQ(expected.size(), c.times.size()) << c.name;
      double scale = 1.0;
      for (double y : expected) scale = std::max(scale, std::fabs(y));
      for (std::uint32_t seed : {0u, 3u, 11u, 42u}) {
        SCOPED_TRACE(::testing::Message() << c.name << " input " << kind << " seed " << seed);
        SystemModel m;
        m.numDegree = c.numDegree;
        m.num = c.num;
        m.denDegree = c.denDegree;
        m.den = c.den;
        FixedSeedRandom random(seed);
        FindRoots(m.denDegree, m.den, m.poles, random);
        ConditionPoles(m.poles, m.denDegree);
        m.inputKind = kind;
        CaptureOutputTransform(m);
        ComputeResidues(m);
        ASSERT_TRUE(m.residuesValid);
        for (std::size_t i = 0; i < c.times.size(); ++i) {
          ASSERT_NEAR(OutputAt(m, c.times[i]), expected[i], kSampleTolerance * scale)
              << "t = " << c.times[i];
        }
      }
    }
  }
}

}  // namespace
}  // namespace talpore
