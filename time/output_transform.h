#pragma once
// The output transform Y(s) = G(s)·U(s) and the grouping of its poles by multiplicity.
#include "model/system_model.h"
#include "model/transfer_function.h"

namespace talpore {

// Records the working function and its poles (as found and conditioned); every residue
// computation restarts from this copy.
void CaptureOutputTransform(OutputTransform& transform, const TransferFunction& working,
                            const RootSet& poles);
void CaptureOutputTransform(SystemModel& model);
void RestoreOutputTransform(OutputTransform& model);
// Multiplies by the chosen input; an impulse into a biproper system splits off K·δ(t).
void ApplyInputSignal(OutputTransform& model);
// Merges equal real poles (exact: the root finder gives the copies of a multiple root
// equal, and on the screens ConditionPoles has snapped near-equal ones).
void GroupRealPoles(OutputTransform& model);
// Merges equal complex pairs (exact: the root finder returns the copies of a repeated pair
// identical), and a system pair that is the sinusoid's own pair to working precision.
void GroupComplexPoles(OutputTransform& model);

// A system pair this close to the sinusoid's pair, relative to their size, is tested as
// the same root of outDen.
constexpr double kPairSnapTolerance = 1e-4;

}  // namespace talpore
