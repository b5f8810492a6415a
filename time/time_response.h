#pragma once
// The time response as plain values: the input signal, the expansion of Y(s) = G(s)·U(s)
// in partial fractions, and y(t) at the 401 sample instants.
#include <array>

#include "model/system_model.h"
#include "model/transfer_function.h"

namespace talpore {

// 1 unit impulse, 2 unit step, 3 sinusoid amplitude·sin(pulsation·t).
struct InputSignal {
  int kind = 2;
  Real amplitude = 1.0;
  Real pulsation = 1.0;
};

// Y(s) of `working`, whose poles are given as found and conditioned, for `input`.
OutputTransform ExpandOutputTransform(const TransferFunction& working, const RootSet& poles,
                                      const InputSignal& input);

struct SampledResponse {
  std::array<double, kSampleCount> times{};
  std::array<double, kSampleCount> outputs{};
};

// t_i = i·duration/400 and y(t_i), i = 0..400; the impulsive part directTerm·δ(t) is not
// sampled.
SampledResponse SampleOutput(const OutputTransform& transform, double duration);

}  // namespace talpore
