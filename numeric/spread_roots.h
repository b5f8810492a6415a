#pragma once
// All roots of a polynomial whose roots span many decades, each to a relative accuracy:
// for what the factor search, with its absolute stopping tolerance, gets wrong.
#include "numeric/types.h"

namespace talpore {

// The roots of a[0..n] (a[0] ≠ 0, a finite) into roots[1..n] in the paired layout:
// roots at the origin first, exactly 0, then the others by the Aberth–Ehrlich iteration
// started on the circles of the polynomial's Newton polygon (each group of roots of one
// size starts at that size). Deterministic. False when the iteration ends on a value that
// is not finite.
bool StoreSpreadRoots(const CoeffArray& a, int n, RootSet& roots);

// The largest |p(z)| / Σ|a_i||z|^(n−i) of roots[1..n] (a[0] ≠ 0, a finite), in units of
// eps: near 1 for roots to working precision, near 1/eps for values that are no roots.
// Beyond the unit circle it is taken on the reversed polynomial at 1/z, the same ratio
// with no power of z to overflow, so it holds for roots of any size. Infinite for a root
// that is not finite.
double WorstBackwardError(const CoeffArray& a, int n, const RootSet& roots);

}  // namespace talpore
