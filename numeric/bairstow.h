#pragma once
// Bairstow's search for a quadratic factor s² − x·s + y of a real polynomial.
#include "numeric/random_source.h"
#include "numeric/types.h"

namespace talpore {

// Division of the polynomial by the trial factor (quotient b) and the partial
// derivatives (c) of one step; b[0..n−2] is the quotient, b[n−1], b[n] the remainder.
struct FactorSearchState {
  CoeffArray quotient{};
  CoeffArray partials{};
};

struct FactorStep {
  double det = 0.0;
  double sumNew = 0.0;
  double productNew = 0.0;
};

// One correction of the trial factor s² − x·s + y of a polynomial of degree n ≥ 3.
FactorStep FactorSearchStep(const CoeffArray& work, int n, double sum, double product,
                            FactorSearchState& state);

// One run of at most kFactorSearchSteps steps from the factor x, y; false when it does
// not converge, also when its last step brought the change below the tolerance, or when
// anything overflows. On success x and y hold the factor and state.quotient the quotient.
bool RunFactorSearch(const CoeffArray& work, int n, FactorSearchState& state, double& x, double& y);

// Runs from random starts until one converges or the run bound is reached. On success
// returns true with the factor in sum and product and the quotient in state.quotient.
bool ExtractQuadraticFactor(const CoeffArray& work, int n, RandomSource& random,
                            FactorSearchState& state, double& sum, double& product);

inline constexpr int kFactorSearchSteps = 100;
inline constexpr int kFactorSearchRuns = 300;
inline constexpr double kFactorTolerance = 1e-8;

}  // namespace talpore
