#pragma once
// All complex roots of a real polynomial of degree up to 15, by the Aberth–Ehrlich iteration.
#include <array>
#include <complex>

#include "numeric/real_roots.h"

namespace talpore {

struct ComplexRootList {
  int count = 0;
  std::array<std::complex<double>, kLargestPowerDegree> roots{};
};

// For polynomials beyond the degree the root finder takes (N·D' - D·N' reaches 12).
// Deterministic: fixed starting points on a circle of the polynomial's root radius, a
// bounded number of simultaneous corrections. Roots of a real polynomial come with their
// conjugates only to the iteration's accuracy; callers that need a real root polish it.
ComplexRootList AllRoots(const PowerPolynomial& p);

}  // namespace talpore
