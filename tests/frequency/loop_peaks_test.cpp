#include "frequency/loop_peaks.h"

#include <gtest/gtest.h>

#include <cmath>

#include "../support/readout_fixtures.h"
#include "frequency/stability_margins.h"

namespace talpore {
namespace {

using fixtures::Matches;

// L = 1/(s(s + 2z)) with H = 1: T = 1/(s² + 2zs + 1), whose peak, its pulsation, the
// bandwidth and the loop's crossover have closed forms. From the lightly damped pole
// (z = 1e-4, a peak of 5000 on a sliver of the axis) to the flat peak just below 1/√2 that
// sits near w = 0, and past it, where |T| has no peak at w > 0.
TEST(LoopPeaks, SecondOrderClosedLoopMatchesTheClosedForms) {
  for (double z : {1e-4, 1e-2, 0.3, 0.6, 0.7071, 0.75, 2.0}) {
    SCOPED_TRACE(z);
    const TransferFunction plant{0, 2, {1}, {1, 2 * z, 0}};
    const LoopPeaks p = ComputeLoopPeaks(plant, 1.0);
    if (z < std::sqrt(0.5)) {
      // The peak's square is 1/(4z²(1 - z²)), read off |D + N|² whose terms are of size 1:
      // the rounding of those terms, relative to 4z², bounds its error.
      const double peak = 1 / (2 * z * std::sqrt(1 - z * z));
      const double tolerance = (1e-14 + 1e-16 / (z * z)) * peak;
      EXPECT_TRUE(Matches(p.resonancePeak, peak, tolerance));
      EXPECT_TRUE(Matches(p.complementaryPeak, peak, tolerance));
      const double wr = std::sqrt(1 - 2 * z * z);
      EXPECT_TRUE(Matches(p.resonancePulsation, wr, 1e-12 * wr));
    } else {
      EXPECT_EQ(p.resonancePeak.kind, Readout::Kind::kNone);
      EXPECT_EQ(p.resonancePulsation.kind, Readout::Kind::kNone);
    }
    const double z2 = z * z;
    // |T|² = 10^-0.3 (3 dB, as the read-out defines it): (1 - w²)² + 4z²w² = 10^0.3.
    const double b = 1 - 2 * z2;
    EXPECT_TRUE(Matches(p.bandwidth, std::sqrt(b + std::sqrt(b * b - 1 + std::pow(10.0, 0.3))),
                        1e-14));
    const StabilityMargins m = ComputeStabilityMargins(plant, 1.0);
    const double wc = std::sqrt(std::sqrt(4 * z2 * z2 + 1) - 2 * z2);
    EXPECT_TRUE(Matches(m.gainCrossover, wc, 2e-15));
    EXPECT_TRUE(Matches(m.phaseMargin, std::atan(2 * z / wc) * 180 / std::acos(-1.0), 1e-11));
  }
}

}  // namespace
}  // namespace talpore
