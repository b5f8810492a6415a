#pragma once
// The roots of polynomials of degree 1 and 2 in closed form, each as accurate as its
// condition allows: no search, no start, nothing to refine.
#include "numeric/types.h"

namespace talpore {

// The roots of a[0]·s + a[1] (n = 1) or a[0]·s² + a[1]·s + a[2] (n = 2), a[0] and a[n] ≠ 0,
// all finite, at index.. in the refined layout: two real roots larger first, a pair with
// its positive imaginary part first, a real part that is only rounding beside the
// imaginary one exactly 0. False, with nothing meaningful stored, where the two roots lie
// so close together that the multiple-root test must say whether they are one double
// root, or where the coefficients are too far apart in size for the formula.
bool StoreClosedFormRoots(const CoeffArray& a, int n, RootSet& roots, int index);

}  // namespace talpore
