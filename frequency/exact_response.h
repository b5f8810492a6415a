#pragma once
// G(jw) evaluated exactly for machine-readable output: N(jw) and D(jw) from their even
// and odd parts by Horner's rule in w², decibels as (20/ln 10)·ln|G|, the phase in the
// screens' convention (angle of N minus angle of D, each in [-pi/2, 3pi/2)).
#include <optional>
#include <vector>

#include "frequency/frequency_response.h"
#include "model/transfer_function.h"
#include "numeric/complex.h"

namespace talpore {

// p(jw) = even(w) + j·odd(w) for the real polynomial of the given degree.
Complex EvaluateOnImaginaryAxis(const CoeffArray& coefficients, int degree, Real pulsation);

struct ExactFrequencyPoint {
  Real pulsation = 0;
  // Empty when |G(jw)| is exactly 0 (a zero of N on the jw axis): its decibels are -inf.
  std::optional<Real> magnitudeDb;
  Real phase = 0;  // radians, in (-2pi, 2pi), not unwrapped
  Complex value;   // G(jw) itself
};

ExactFrequencyPoint EvaluateExactly(const TransferFunction& g, Real pulsation);

// G(jw) alone, the bits of EvaluateExactly's value without its decibels and phase: for
// searches that only need the value.
Complex ExactValueAt(const TransferFunction& g, Real pulsation);

// Every point of the grid, in its order: the same values as one by one.
std::vector<ExactFrequencyPoint> EvaluateExactly(const TransferFunction& g,
                                                 const FrequencyGrid& grid);

}  // namespace talpore
