#pragma once
// Step-response read-outs from the closed form of y(t), not from its samples.
#include <array>

#include "model/system_model.h"
#include "model/transfer_function.h"
#include "numeric/complex.h"
#include "numeric/random_source.h"
#include "numeric/readout.h"
#include "numeric/types.h"

namespace talpore {

inline constexpr int kMaxClosedFormTerms = 10;

// Coefficients of one distinct pole p of multiplicity m: entry k (1..m) belongs to
// 1/(s - p)^(m - k + 1), i.e. to c·t^(m-k)/(m-k)!·e^(p·t). A complex pole stands for its
// pair (its imaginary part is negative, as the time response stores it); the conjugate
// member carries the conjugate coefficient.
struct PoleTerms {
  Complex pole;
  int multiplicity = 1;
  std::array<Complex, 11> coefficients{};
};

// y(t) = Σ terms for t > 0 (an impulsive part, which a step never has, is left out).
struct ClosedForm {
  int termCount = 0;
  std::array<PoleTerms, kMaxClosedFormTerms> terms{};
  bool valid = false;  // false when a coefficient could not be computed
};

// y(t); a sum that is only rounding beside its terms is 0.
double ClosedFormValue(const ClosedForm& form, double t);
double ClosedFormSlope(const ClosedForm& form, double t);  // dy/dt

// The terms of an expanded output transform (its impulsive part left out).
ClosedForm ClosedFormOf(const OutputTransform& transform);

// The unit-step response of the working function (open or closed loop), with the poles
// found, conditioned, grouped and expanded exactly as the time-response screens do.
ClosedForm StepClosedForm(const TransferFunction& working, RandomSource& random);

// The thresholds of the step read-outs, as fractions of |y(∞)|.
struct StepLimits {
  double settlingBand = 0.02;           // settled within ± this
  double riseLow = 0.1, riseHigh = 0.9;  // rise time from the first reach of one to the other
};

// Read-outs of a unit-step response. When the system is unstable or marginal (a pole with
// real part >= 0 besides the step's own pole at 0) every entry is none. A final value of
// 0 (a zero at the origin) leaves rise time, settling time, overshoot and undershoot none.
struct StepMetrics {
  Readout finalValue;    // y(∞)
  Readout riseTime;      // s, from the first reach of riseLow to the first reach of riseHigh
  Readout settlingTime;  // s, after which |y - y(∞)| stays within settlingBand of |y(∞)|
  Readout overshoot;     // %, of |y(∞)|, beyond y(∞) in its own direction; 0 when none
  Readout undershoot;    // %, of |y(∞)|, below 0 against the direction of y(∞); 0 when none
  Readout peak;          // largest |y(t)|
  // s; infinite when the largest |y| is y(∞) itself, approached but never reached
  Readout peakTime;
};

// Extremes are the roots of dy/dt, each crossing of a level the root of y - level, bracketed
// on steps sized by the poles (a tenth of the fastest live time constant and of the shortest
// half period) and bisected to neighbouring reals. A stretch of time is passed over whole,
// in one step, when bounds of every term over it show that it holds nothing the read-outs
// need, so the work is bounded whatever the ratio of the time scales. The search ends where
// the terms' envelope is below 1e-9 of |y(∞)|.
StepMetrics ComputeStepMetrics(const ClosedForm& form, const StepLimits& limits = {});

}  // namespace talpore
