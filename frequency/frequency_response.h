#pragma once
// The pulsation grid of the chosen range and G(jw) = N(jw)/D(jw) on it.
#include <array>

#include "model/system_model.h"
#include "model/transfer_function.h"

namespace talpore {

// Entries 1..pointCount are used; entry 0 is never read.
using FrequencyArray = std::array<Real, kMaxFrequencyPoints + 1>;

struct FrequencyGrid {
  int pointCount = 0;
  FrequencyArray pulsation{};
};

struct FrequencyPoint {
  Real magnitudeDb = 0;
  Real phase = 0;  // radians, in (-2*pi, 2*pi), not unwrapped
};

struct FrequencyExtremes {
  Real magnitudeDbMin = 0, magnitudeDbMax = 0;
  Real phaseMin = 0, phaseMax = 0;
  Real magnitudeMax = 0;  // largest |G| as a ratio
};

// The pulsation range: wmin and a whole number of decades, wmax = wmin·10^decades.
struct FrequencyRange {
  Real minPulsation = 1;
  int decades = 1;
};

// Everything the table and the charts show of one range.
struct FrequencyResponse {
  Real minPulsation = 1, maxPulsation = 10;
  int decades = 1;
  FrequencyGrid grid;
  FrequencyArray magnitudeDb{};
  FrequencyArray phase{};
  FrequencyExtremes extremes;
};

// 100 points a decade, linear inside each decade; a decade's last point repeats as the
// next decade's first.
FrequencyGrid MakeFrequencyGrid(Real minPulsation, int decades);

// Angle of re + j*im in [-pi/2, 3*pi/2).
Real WindowAngle(Real re, Real im);

// Value of a real polynomial at s = j*w, each power of w formed as e^(p ln w).
Complex EvaluateAtPulsation(const CoeffArray& coefficients, int degree, Real pulsation);

FrequencyPoint EvaluateFrequencyPoint(const CoeffArray& num, int numDegree, const CoeffArray& den,
                                      int denDegree, Real pulsation);

FrequencyExtremes FindFrequencyExtremes(const FrequencyArray& magnitudeDb,
                                        const FrequencyArray& phase, int pointCount);

// G(jw) of `working` on the grid of `range`, as the screens compute it.
FrequencyResponse ComputeFrequencyResponse(const TransferFunction& working,
                                           const FrequencyRange& range);

// The response the model holds after BuildFrequencyGrid and ComputeFrequencyResponse.
FrequencyResponse ResponseOf(const SystemModel& model);

// The model's steps: grid from freqMinPulsation and freqDecades; response of num/den on it.
// Whether every point is finite and the largest |G| still leaves the charts a finite
// scale; a response that is not is never shown.
bool IsResponseRepresentable(const FrequencyArray& magnitudeDb, const FrequencyArray& phase,
                             int pointCount);

void BuildFrequencyGrid(SystemModel& model);
void ComputeFrequencyResponse(SystemModel& model);

}  // namespace talpore
