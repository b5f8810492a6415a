#pragma once
// Gain and phase margins of the loop H·N(s)/D(s), from its exact frequency response.
#include <array>

#include "frequency/axis_crossings.h"
#include "model/transfer_function.h"
#include "numeric/readout.h"

namespace talpore {

// One crossing of the loop's response: where it lies and the margin it gives there.
struct MarginCrossing {
  double pulsation = 0.0;  // rad/s
  double margin = 0.0;     // gain margin as a ratio, or phase margin in degrees
};

inline constexpr int kMaxMarginCrossings = 8;

struct StabilityMargins {
  // The margins closest to instability (gain margin nearest to 0 dB, phase margin nearest
  // to 0°), each with the pulsation where it is read. A margin is infinite when the
  // response never crosses (no phase crossover; |L| never 1), and its pulsation is then
  // none; both are none when the crossing is not a set of points (L real on the whole
  // axis; |L| = 1 at every pulsation), or when the polynomials of the crossings overflow.
  Readout gainMargin;      // ratio 1/|L| at the phase crossover
  Readout gainMarginDb;    // 20·log10 of the ratio
  Readout phaseCrossover;  // rad/s
  Readout phaseMargin;     // degrees, 180 + arg L, in (-180, 180]
  Readout gainCrossover;   // rad/s
  // The factors of the gain that make the loop unstable by lowering it (the largest phase-
  // crossing ratio below 1; none when there is none) and by raising it (the smallest above
  // 1; infinite when there is none), as ratios and in dB.
  Readout lowerGainMargin, lowerGainMarginDb;
  Readout upperGainMargin, upperGainMarginDb;
  // s: the least phase margin (radians) over its crossover pulsation, over every gain
  // crossing at w > 0; infinite when |L| is never 1.
  Readout delayMargin;
  Readout delayMarginPulsation;  // rad/s, where it is read
  // Every crossing, ascending in pulsation: L(jw) real and negative (w = 0 included when
  // L(0) is), and |L(jw)| = 1.
  int phaseCrossingCount = 0;
  std::array<MarginCrossing, kMaxMarginCrossings> phaseCrossings{};
  int gainCrossingCount = 0;
  std::array<MarginCrossing, kMaxMarginCrossings> gainCrossings{};
};

// The loop is gain·N/D (the plant as entered and H). Crossings are the positive real roots of two
// real polynomials in x = w^2 (Im L = 0 and |N|^2·gain^2 - |D|^2 = 0), found to full precision; no
// grid.
StabilityMargins ComputeStabilityMargins(const TransferFunction& plant, double gain);
// The same from the loop's polynomials and the phase crossings FindPhaseCrossingRoots found
// in them.
StabilityMargins ComputeStabilityMargins(const LoopOnAxis& loop, const PhaseCrossingRoots& crossings);

}  // namespace talpore
