#pragma once
// What a cursor on the frequency charts reads at a pulsation: F(jw) evaluated exactly
// there (not interpolated from the grid), and the curve's closest approach to -1.
#include <optional>
#include <string>
#include <vector>

#include "frequency/frequency_response.h"
#include "model/transfer_function.h"
#include "numeric/complex.h"
#include "texts/texts.h"

namespace talpore {

struct FrequencyReadout {
  Real pulsation = 0;                // rad/s
  std::optional<Real> magnitudeDb;   // empty when |F(jw)| is exactly 0
  Real magnitude = 0;                // |F(jw)| as a ratio
  Real phase = 0;                    // radians, as the charts plot it: not unwrapped
  Real phaseDegrees = 0;             // the same in degrees
  Complex value;                     // F(jw)
  Real distanceToMinusOne = 0;       // |1 + F(jw)|
};

// F is the function the charts show (the working function of the analysis).
FrequencyReadout ReadFrequencyAt(const TransferFunction& f, Real pulsation);

// The smallest |1 + F(jw)| for w in [minPulsation, maxPulsation] (the modulus margin on
// the charted range) and the pulsation where it is reached.
struct ModulusMargin {
  Real distance = 0;
  Real pulsation = 0;
};
ModulusMargin FindModulusMargin(const TransferFunction& f, const FrequencyGrid& grid);

// The pulsation of a cursor between grid points i and i + 1 at the fraction `along`
// (0..1) of the way, on the logarithmic scale the charts use.
Real PulsationBetween(const FrequencyGrid& grid, int i, Real along);

// The read-out's lines of text, with units.
std::vector<std::string> FrequencyReadoutLines(const FrequencyReadout& at,
                                               const ModulusMargin& margin, const Texts& texts);
// The differences from the first pinned point to the second.
std::string FrequencyDifferenceLine(const FrequencyReadout& first, const FrequencyReadout& second,
                                    const Texts& texts);

}  // namespace talpore
