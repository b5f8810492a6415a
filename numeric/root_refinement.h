#pragma once
// The roots a search found, made as exact as working precision allows: simple roots
// polished on the polynomial itself, multiple roots made exactly equal, and real or
// imaginary parts that are only rounding made exactly zero.
#include "numeric/types.h"

namespace talpore {

// The copies of an m-fold root come out of a search within about eps^(1/m) of it,
// relative to its size (a percent for seven copies): roots this close are tried as one.
inline constexpr double kClusterRadius = 0.05;

// roots 1..count are the roots of coefficients[0..count] (coefficients[0] ≠ 0) in the
// paired layout: a pair on two neighbouring indices, the positive imaginary part first.
// The layout and the order are kept; a pair whose imaginary part is only rounding
// becomes two equal real roots in its place. Roots that are not finite are left alone.
// Every simple root ends with Newton steps on an accurate evaluation of p, which settle
// on the root rounded to the nearest double from any point near it: the result does not
// depend on where the search started. Roots found within 1E-8 of their value (most of
// them) take those steps at once, their first evaluations overlapped; others are first
// polished by Newton's method on the plain evaluation.
// Returns the largest backward error of the refined roots: |p(z)| over the rounding of
// its evaluation, 4n·eps·Σ|a_i||z|^(n−i). Tens at most for roots to working precision,
// simple or multiple; near 1/(4n·eps) for a value that is no root at all. Roots that are
// not finite, or so large that their squares overflow, count as 0; a root whose
// evaluation overflows counts as infinite (its error is unknown).
double RefineRoots(const CoeffArray& coefficients, int count, RootSet& roots);

}  // namespace talpore
