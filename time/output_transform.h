#pragma once
// The output transform Y(s) = G(s)·U(s) and the grouping of its poles by multiplicity.
#include "model/system_model.h"

namespace talpore {

// Records the working function and its poles; every residue computation restarts
// from this copy.
void CaptureOutputTransform(SystemModel& model);
void RestoreOutputTransform(SystemModel& model);
// Multiplies by the chosen input; an impulse into a biproper system splits off K·δ(t).
void ApplyInputSignal(SystemModel& model);
// Merges equal real poles (exact: ConditionPoles has already snapped near-equal ones).
void GroupRealPoles(SystemModel& model);
// Merges equal complex pairs (exact: the root finder returns the copies of a repeated pair
// identical), and a system pair that is the sinusoid's own pair to working precision.
void GroupComplexPoles(SystemModel& model);

// A system pair this close to the sinusoid's pair, relative to their size, is tested as
// the same root of outDen.
constexpr double kPairSnapTolerance = 1e-4;

}  // namespace talpore
