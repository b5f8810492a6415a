#pragma once
// Roots of real polynomials by Bairstow's method.
#include "numeric/types.h"
#include "numeric/random_source.h"

namespace talpore {

// Writes the roots of the polynomial of the given degree at roots 1..k and returns k.
// Leading zero coefficients are stripped first, so k is the true degree (0 for an
// all-zero polynomial, which has no roots). Never hangs; never returns NaN or
// infinity for a finite polynomial.
int FindRoots(int degree, CoeffArray coefficients, RootSet& roots, RandomSource& random);

}  // namespace talpore
