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
// Merges equal real poles (exact: ConditionPoles has already snapped near-equal ones).
void GroupRealPoles(OutputTransform& model);
// Merges equal complex pairs; see kPairSnapTolerance.
void GroupComplexPoles(OutputTransform& model);

// Two pairs whose poles differ by at most this, relative to their size, are one repeated
// pair. The root finder returns the copies of a repeated pair apart (about 1e-8 for a
// double pair, up to 1e-5 for a triple one), and treated as simple pairs they give huge,
// cancelling coefficients and a plainly wrong response. The one exception is the
// sinusoid's exact pair beside a lone, accurately found system pair (a pulsation just off
// a resonance): those two are distinct and keep their own terms.
constexpr double kPairSnapTolerance = 1e-4;

}  // namespace talpore
