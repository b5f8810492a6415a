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
    // The fractions shown are those of the poles as given, to full precision.
    for (const auto& r : c.coefficients) {
      Complex found{NAN, NAN};
      for (int i = 1; i <= model.realPoleCount; ++i) {
        if (r.pole.im == 0.0 && model.realPoles[i].re == r.pole.re)
          found = {model.realResidues[i][1], 0.0};
      }
      for (int i = 1; i <= model.complexPoleCount; ++i) {
        if (model.complexPoles[i].re == r.pole.re && model.complexPoles[i].im == r.pole.im)
          found = model.complexResidues[i][1];
      }
      const double size = std::hypot(r.value.re, r.value.im);
      EXPECT_NEAR(found.re, r.value.re, 1e-12 * size) << "pole " << r.pole.re << " " << r.pole.im;
      EXPECT_NEAR(found.im, r.value.im, 1e-12 * size) << "pole " << r.pole.re << " " << r.pole.im;
    }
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
