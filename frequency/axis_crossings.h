#pragma once
// Encirclements of -1 by L(jw) = gain·N(jw)/D(jw) over the whole axis, from the points where
// L crosses the real axis left of -1: exact polynomials in x = w², no path to follow.
#include <optional>

#include "model/transfer_function.h"

namespace talpore {

// Clockwise encirclements of -1 by L as w runs over the whole axis, for a D without roots
// on it and deg N <= deg D. Nullopt where the crossings alone do not settle the count: L
// real on the whole axis, a crossing at -1 itself (to rounding) or one that only touches the
// real axis left of -1, L(0) or L(j∞) at -1 or where the direction it crosses in is not
// known, or polynomials beyond the range of a real.
std::optional<int> CountCrossingEncirclements(const TransferFunction& plant, double gain);

}  // namespace talpore
