#pragma once
// Roots of a real polynomial as the eigenvalues of its companion matrix: the robust
// method used when the factor search gives up.
#include "numeric/types.h"

namespace talpore {

// Writes the n roots of the polynomial work[0..n] (work[0] ≠ 0, n ≤ 10) at index..index+n−1:
// complex pairs adjacent with exact conjugates, the positive imaginary part first, then
// the real roots, largest first. Always finite for a finite polynomial.
void StoreCompanionRoots(const CoeffArray& work, int n, RootSet& roots, int index);

}  // namespace talpore
