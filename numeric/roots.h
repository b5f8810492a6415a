#pragma once
// Roots of real polynomials by Bairstow's method.
#include <array>

#include "numeric/random_source.h"
#include "numeric/types.h"

namespace talpore {

// Writes the roots of the polynomial of the given degree at roots 1..k and returns k.
// Leading zero coefficients are stripped first, so k is the true degree (0 for an
// all-zero polynomial, which has no roots). Never hangs; never returns NaN or
// infinity for a finite polynomial: when the factor search gives up, the remaining
// roots come from the companion matrix, and a root beyond the range of a real (only
// possible when the coefficients span more than that range) is saturated at the largest
// real. A polynomial with a NaN or infinite coefficient gets k NaN roots.
// The roots are refined on the polynomial itself (RefineRoots): simple roots to working
// precision, multiple roots as exactly equal copies, rounding-sized parts as exact 0, so
// that every run gives the same roots whatever the random starts. Where the refined
// result is still no set of roots (the search stops on an absolute change, so it may stop
// anywhere when every root is far below 1E-8), the companion matrix's roots, refined alike,
// take its place.
int FindRoots(int degree, CoeffArray coefficients, RootSet& roots, RandomSource& random);

// The quadratic factors s² − x·s + y found by one search, in the order found, and the
// roots of that call.
struct FactorStarts {
  int count = 0;
  std::array<double, 5> sum{}, product{};
  // For how many calls in a row factor k came from factor k of the call before, and its
  // values in the calls before, the latest first (valid for that many calls, up to four).
  static constexpr int kHistory = 4;
  std::array<int, 5> trackedSteps{};
  std::array<std::array<double, kHistory>, 5> sumBefore{}, productBefore{};
  RootSet roots;
  int rootCount = 0;
  int fallbacks = 0;  // factor searches that needed the random runs, over all calls
};

// FindRoots for one polynomial of a sequence that changes a little from call to call
// (the steps of a locus sweep): each factor search starts from the matching factor of
// the previous call, held in `starts`, and falls back on the random runs when that
// start does not converge. The refinement is the same, so the roots are those of
// FindRoots to working precision. Updates `starts` for the next call.
int FindRootsFrom(int degree, CoeffArray coefficients, RootSet& roots, RandomSource& random,
                  FactorStarts& starts);

// Factors to start from, made of roots in their stored order: each pair, and the real
// roots two by two (the roots at the origin, which no search finds, left out). Roots
// found by FindRoots are the same in every run, and so are the searches started here.
FactorStarts FactorStartsFrom(const RootSet& roots, int count);

// The factor search alone, before the refinement, with the same result count and layout.
int SearchRoots(int degree, CoeffArray coefficients, RootSet& roots, RandomSource& random);

}  // namespace talpore
