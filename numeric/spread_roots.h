#pragma once
// All roots of a polynomial whose roots span many decades, each to a relative accuracy:
// for what the factor search, with its absolute stopping tolerance, gets wrong.
#include "numeric/types.h"

namespace talpore {

// The roots of a[0..n] (a[0] ≠ 0, a finite) into roots[1..n] in the paired layout:
// roots at the origin first, exactly 0, then the others by the Aberth–Ehrlich iteration
// started on the circles of the polynomial's Newton polygon (each group of roots of one
// size starts at that size). Deterministic. False when the result has no paired layout
// (a complex root without its conjugate to the iteration's accuracy).
bool StoreSpreadRoots(const CoeffArray& a, int n, RootSet& roots);

}  // namespace talpore
