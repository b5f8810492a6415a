#pragma once
// The partial fractions of the output transform and their antitransforms, four a page.
#include "model/system_model.h"
#include "platform/console.h"
#include "texts/texts.h"

namespace talpore {

// The phase in degrees shown beside a pair term a + jb: sin φ = a/|R|, cos φ = b/|R|.
double PairPhaseDegrees(Complex coefficient);

void ShowPartialFractions(Console& console, const Texts& texts, const OutputTransform& model);

}  // namespace talpore
