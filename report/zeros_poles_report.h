#pragma once
// The zeros-and-poles report: natural pulsation and damping of every root, the counts at
// the origin and in the closed right half-plane, the stability verdict, the system type
// and its gain. A pure compute step and the screen that draws its result.
#include <array>

#include "model/system_model.h"
#include "model/transfer_function.h"
#include "platform/console.h"
#include "texts/texts.h"

namespace talpore {

// Indices 1..numDegree (zeros) and 1..denDegree (poles), like the roots they describe.
struct ZerosPolesReport {
  std::array<Real, 11> zeroPulsation{}, zeroDamping{};
  std::array<Real, 11> polePulsation{}, poleDamping{};
  int originZeroCount = 0;
  int originPoleCount = 0;
  int unstablePoleCount = 0;  // real part >= 0 and pulsation > 0
  // False when some root is not a finite number: then no verdict, type or gain holds.
  bool determinable = true;
  bool asymptoticallyStable = false;
  // System type: poles minus zeros at the origin; negative for pure derivative actions.
  int systemType = 0;
  // Ratio of the lowest-order non-zero coefficients of numerator and denominator: the
  // static, velocity or acceleration gain by the type.
  Real lowOrderRatio = 0;
};

// `working` is the function under analysis; its zeros are those of the entered numerator.
ZerosPolesReport ComputeZerosPolesReport(const TransferFunction& working, const RootSet& zeros,
                                         const RootSet& poles);

// Draws the report in rows 2-19 under the title bar; does not wait.
void DrawZerosPolesReport(Console& console, const TransferFunction& working, const RootSet& zeros,
                          const RootSet& poles, const ZerosPolesReport& report, const Texts& texts);

// The report of the model's working function, drawn and kept in the model.
void ShowZerosPolesReport(Console& console, SystemModel& model,
                          const Texts& texts = DefaultTexts());

}  // namespace talpore
