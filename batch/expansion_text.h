#pragma once
// The partial fractions of Y(s) and their inverse transforms as one-line formulas with
// every number at full precision.
#include <string_view>
#include <vector>

#include "batch/analysis.h"

namespace talpore {

// "impulse", "step" or "sine" for input kinds 1, 2, 3.
std::string_view InputOptionName(int kind);

// The direct term first (when there is one), then every coefficient of every real pole
// and every complex pair, highest power first, as the partial-fractions screen orders
// them.
std::vector<ExpansionTerm> ExpansionTerms(const OutputTransform& transform);

}  // namespace talpore
