#pragma once
// What a cursor on the oscillogram reads at an instant: input and output from the closed
// form of the partial fractions (not from the samples), and the step's read-outs.
#include <optional>
#include <string>
#include <vector>

#include "model/system_model.h"
#include "texts/texts.h"
#include "time/step_metrics.h"

namespace talpore {

struct OscillogramReadout {
  double time = 0;               // s
  std::optional<double> input;   // empty for the impulse at t = 0 (δ has no value)
  double output = 0;
};

// `transform` is the expanded output transform the chart was sampled from.
OscillogramReadout ReadOscillogramAt(const OutputTransform& transform, double t);

// The read-out's lines with units.
std::vector<std::string> OscillogramReadoutLines(const OscillogramReadout& r, const Texts& texts);
// Rise time, settling time, overshoot and peak of a step response.
std::vector<std::string> StepMetricsLines(const StepMetrics& m, const Texts& texts);
// From the first pinned point to the second.
std::string OscillogramDifferenceLine(const OscillogramReadout& first,
                                      const OscillogramReadout& second, const Texts& texts);

}  // namespace talpore
