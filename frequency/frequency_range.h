#pragma once
// The pulsation range of the frequency response: wmin and a whole number of decades.
#include "frequency/frequency_response.h"
#include "report/zeros_poles_report.h"
#include "screens/session.h"

namespace talpore {

struct CornerPulsations {
  Real smallest = 0;
  Real largest = 0;
};

// Extremes of the natural pulsations of all zeros and poles (origin roots count as 0).
CornerPulsations FindCornerPulsations(const ZerosPolesReport& report, int numDegree, int denDegree);
CornerPulsations FindCornerPulsations(const SystemModel& model);

// wmin multiplied by 10 once per decade.
Real RangeMaxPulsation(Real minPulsation, int decades);

enum class RangeRefusal {
  kNone,
  kImaginaryPole,  // a pole on the jw axis lies inside [wmin, wmax]
  kTooWide,        // wmax^denDegree > 10^16
};
RangeRefusal CheckFrequencyRange(const RootSet& poles, int denDegree, Real minPulsation,
                                 Real maxPulsation);
// True when either refusal holds.
bool IsRangeRefused(const RootSet& poles, int denDegree, Real minPulsation, Real maxPulsation);

// False when G(jw) of the working function on the range's grid has a value no screen
// can show: |G| exactly 0 or infinite (a zero of N on the jw axis at a grid point), or
// so large that the charts' scale would overflow.
bool IsRangeRepresentable(const TransferFunction& working, const FrequencyRange& range);

// The dialogue: corner pulsations, wmin, decades, the refusal warning; leaves the whole
// screen as the window and "attendi prego ..." on row 25.
void ChooseFrequencyRange(Session& session);

}  // namespace talpore
