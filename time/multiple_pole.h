#pragma once
// The value of a multiple pole, refined from the copies the root finder returned.
#include "numeric/complex.h"

namespace talpore {

// An m-fold root of D is a simple root of D^(m-1): Newton's method on D^(m-1) from the
// grouped value. The copies of a multiple root come out of the root finder spread by
// about eps^(1/m) (1e-3 for five copies), and taking one of them as the pole would put
// that error into every coefficient. Returns the pole unchanged when the iteration does
// not improve it or strays from it.
Complex RefineMultiplePole(const ComplexPoly& den, Complex pole, int multiplicity);

}  // namespace talpore
