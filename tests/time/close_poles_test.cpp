// Nearly equal distinct poles (1e-3, 1e-6, 1e-9 apart), real and complex, slow and fast:
// the samples against 50-digit closed forms (tests/fixtures/close_poles.txt).
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "time/evaluation.h"
#include "time/output_transform.h"
#include "time/residues.h"
#include "tests/time/time_fixture.h"
#include "time/time_response.h"

namespace talpore {
namespace {

using testing::ReferenceCase;

TEST(ClosePoles, SamplesMatchTheClosedFormWithoutMergingThePoles) {
  const auto cases = testing::ReadReferenceCases("close_poles.txt");
  ASSERT_EQ(cases.size(), 30u);
  for (const ReferenceCase& c : cases) {
    SCOPED_TRACE(c.name);
    SystemModel model = testing::ModelFor(c);
    CaptureOutputTransform(model);
    ComputeResidues(model);
    const int poles = model.realPoleCount + 2 * model.complexPoleCount;
    ASSERT_EQ(poles, model.outDen.degree) << "no pole merged";
    const SampledResponse samples = SampleOutput(model, c.duration);
    double largest = 0.0;
    for (double y : c.outputs) largest = std::max(largest, std::fabs(y));
    for (size_t j = 0; j < c.times.size(); ++j) {
      ASSERT_EQ(samples.times[10 * j], c.times[j]);
      EXPECT_NEAR(samples.outputs[10 * j], c.outputs[j], 1e-10 * largest) << "t " << c.times[j];
    }
    // A step into a strictly proper system starts at 0.
    if (c.kind == 2) {
      EXPECT_NEAR(samples.outputs[0], 0.0, 1e-12 * largest);
    }
  }
}

}  // namespace
}  // namespace talpore
