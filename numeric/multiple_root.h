#pragma once
// Multiple roots of a polynomial: the test that a point is an m-fold root to working
// precision, and the refinement of its value from the scattered copies a search returns.
#include "numeric/complex.h"

namespace talpore {

// True when p has a root of this multiplicity at z to working precision: each Taylor
// coefficient of order 0..m-1 at z is within kMultipleRootAllowancePerDegree·n·eps of
// the same sum taken with absolute values. That is a backward error: a change of the
// coefficients by about that fraction of their size (the rounding of typed decimals
// into binary, of the derivation of the working polynomial and of the evaluation) makes
// z an exact m-fold root. Roots further apart are simple: double precision separates
// them, (s + 1)(s + 1.000003) has two simple roots, while (s + 0.1)² typed as
// s² + 0.2s + 0.01, whose coefficients are rounded, has a double one.
bool IsMultipleRoot(const ComplexPoly& p, Complex z, int multiplicity);

// An m-fold root of p is a simple root of p^(m-1): Newton's method on p^(m-1) from the
// mean of the copies. The copies of a multiple root come out of a search spread by
// about eps^(1/m) (1e-3 for five copies), and taking one of them as the root would put
// that error into everything computed from it. Returns the start unchanged when the
// iteration does not improve it or strays from it.
Complex RefineMultipleRoot(const ComplexPoly& p, Complex start, int multiplicity);

// Rounding allowance of the multiple-root test, per degree, in units of eps times the
// scale of each Taylor coefficient: about 2n for Horner's rule, and the coefficients'
// own rounding. A two-fold root then holds copies up to 4·sqrt(4n·eps) apart, relative
// to their size (1.7e-7 for degree 2): below that the pair cannot be told from a double
// root, since rounding the coefficients alone moves each copy by about sqrt(eps).
inline constexpr double kMultipleRootAllowancePerDegree = 4.0;

}  // namespace talpore
