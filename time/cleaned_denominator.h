#pragma once
// The denominator of Y(s) rebuilt from its poles where the screens' cleaning has made some
// of them equal.
#include "model/system_model.h"

namespace talpore {

// True when a grouped pole of multiplicity m ≥ 2 is no m-fold root of outDen to working
// precision: the cleaning has merged poles that outDen has apart.
bool HasCleanedPoles(const OutputTransform& model);

// When it has, outDen := κ·Π(s − p) over the grouped poles with their multiplicities, κ
// such that its lowest non-zero coefficient stays as it was. The partial fractions are
// then those of the cleaned system with the same static (velocity, …) gain: they add up
// to a Y(s) whose poles are the ones shown, the step of a strictly proper system starts
// at 0 and ends at the gain the report gives. Deflated by the cleaned value, outDen itself
// would leave a remainder that the residues drop, and a step that starts away from 0.
void RebuildCleanedDenominator(OutputTransform& model);

}  // namespace talpore
