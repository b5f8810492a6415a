#pragma once
// Bairstow's search for a quadratic factor s² − x·s + y of a real polynomial.
#include "numeric/random_source.h"
#include "numeric/types.h"

namespace talpore {

// Division of the polynomial by the trial factor (quotient b) and the partial
// derivatives (c) of one step; b[0..n−2] is the quotient, b[n−1], b[n] the remainder.
// Not cleared: every step sets b[0..n] and c[0..n−1] before anything reads them, and a
// search makes one of these for every call.
struct FactorSearchState {
  CoeffArray quotient;
  CoeffArray partials;
};

struct FactorStep {
  double det = 0.0;
  double sumNew = 0.0;
  double productNew = 0.0;
};

// One correction of the trial factor s² − x·s + y of a polynomial of degree n ≥ 3.
FactorStep FactorSearchStep(const CoeffArray& work, int n, double sum, double product,
                            FactorSearchState& state);

inline constexpr int kFactorSearchSteps = 100;
inline constexpr int kFactorSearchRuns = 300;
inline constexpr double kFactorTolerance = 1e-8;

// One run of at most kFactorSearchSteps steps from the factor x, y; false when it does
// not converge, also when its last step brought the change below the tolerance, or when
// anything overflows. On success x and y hold the factor and state.quotient the quotient.
// A run may be cut short at `stepLimit` steps: it then fails unless it converged by then.
// `steps` gets the steps taken. With `slow`, a run that converges only linearly (towards a
// multiple root, or a cluster the search cannot yet tell apart) is cut short as well, and
// *slow says whether the run was cut short.
bool RunFactorSearch(const CoeffArray& work, int n, FactorSearchState& state, double& x, double& y,
                     int stepLimit, int& steps, bool* slow = nullptr);
bool RunFactorSearch(const CoeffArray& work, int n, FactorSearchState& state, double& x, double& y);

// The steps a search may still take before a faster method takes over, counted over its
// runs; `slow` is set when a run was cut short or the steps ran out.
struct SearchBudget {
  int stepsLeft = 0;
  bool slow = false;
};

// Runs from random starts until one converges or the run bound is reached. On success
// returns true with the factor in sum and product and the quotient in state.quotient.
// With a budget, every run is cut at kSlowRunSteps steps and the runs stop when the
// budget's steps are spent: false with budget->slow set.
bool ExtractQuadraticFactor(const CoeffArray& work, int n, RandomSource& random,
                            FactorSearchState& state, double& sum, double& product,
                            SearchBudget* budget = nullptr);

// Nine runs in ten that converge from a random start do so within this many steps; a run
// still going then is slower than the companion matrix's roots of the whole polynomial
// would be, and most such runs fail at the hundredth step anyway.
inline constexpr int kSlowRunSteps = 40;
// A run whose change, below kLinearChange, shrank by less than kLinearRatio at each of
// kLinearSteps steps in a row converges linearly: at that rate it needs tens of steps
// more, where a quadratically converging run needs one or two.
inline constexpr int kLinearSteps = 6;
inline constexpr double kLinearRatio = 0.25;
inline constexpr double kLinearChange = 1e-2;

}  // namespace talpore
