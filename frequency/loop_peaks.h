#pragma once
// Peaks of the loop's sensitivities and of the closed loop on the jw axis, from exact
// polynomials in x = w^2 (no grid): modulus margin and Ms, Mt, bandwidth, Mr and wr.
#include "frequency/axis_crossings.h"
#include "model/transfer_function.h"
#include "numeric/readout.h"

namespace talpore {

struct LoopPeaks {
  // The loop L = gain·N/D, the closed loop T = N/(D + gain·N).
  Readout modulusMargin;           // the least |1 + L(jw)| over w >= 0
  Readout modulusMarginPulsation;  // rad/s; none when the least is the limit w -> infinity
  Readout sensitivityPeak;         // Ms = 1/modulus margin; infinite when that is 0
  Readout complementaryPeak;       // Mt, the largest |L/(1 + L)|; infinite: a closed-loop
  Readout complementaryPulsation;  // pole on the axis; pulsation none at w -> infinity
  // The first w where |T(jw)| is 3 dB below |T(0)|: none when T(0) is 0 or infinite,
  // infinite when |T| never falls that far.
  Readout bandwidth;
  // The largest |T(jw)| where it is a maximum above |T(0)| at some w > 0, and that w; both
  // none when |T| has no such peak.
  Readout resonancePeak;
  Readout resonancePulsation;
};

LoopPeaks ComputeLoopPeaks(const TransferFunction& plant, double gain);
// The same from the loop's polynomials, made by MakeLoopOnAxis for this plant and gain.
LoopPeaks ComputeLoopPeaks(const TransferFunction& plant, double gain, const LoopOnAxis& loop);

}  // namespace talpore
