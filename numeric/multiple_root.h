#pragma once
// Multiple roots of a polynomial: the test that a point is an m-fold root to working
// precision, and the refinement of its value from the scattered copies a search returns.
#include "numeric/complex.h"

namespace talpore {

// True when p has a root of this multiplicity at z to working precision: its Taylor
// coefficients of order 0..m-1 at z are rounding-sized against the same sums taken
// with absolute values (within kMultipleRootAllowance·eps of them).
bool IsMultipleRoot(const ComplexPoly& p, Complex z, int multiplicity);

// An m-fold root of p is a simple root of p^(m-1): Newton's method on p^(m-1) from the
// mean of the copies. The copies of a multiple root come out of a search spread by
// about eps^(1/m) (1e-3 for five copies), and taking one of them as the root would put
// that error into everything computed from it. Returns the start unchanged when the
// iteration does not improve it or strays from it.
Complex RefineMultipleRoot(const ComplexPoly& p, Complex start, int multiplicity);

// Rounding allowance of the multiple-root test, in units of eps times the scale of each
// Taylor coefficient.
inline constexpr double kMultipleRootAllowance = 1e3;

}  // namespace talpore
