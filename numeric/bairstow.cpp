// Bairstow: Newton's method on the remainder (b[n−1], b[n]) of a / (s² − x·s + y).
#include "numeric/bairstow.h"

#include <algorithm>
#include <cmath>

namespace talpore {

namespace {

// The step on its own arrays b and c, for a degree known at compile time (N > 0) or given
// at run time (N = 0): the same operations in the same order either way. With a fixed
// degree both recurrences unroll and every value stays in a register, and the run keeps x
// and y there from step to step: a step is a chain of dependent roundings, and each trip
// of a value through memory lengthens it.
template <int N, class Quotient, class Partials>
[[gnu::always_inline]] inline FactorStep StepOn(const CoeffArray& a, int degree, double x,
                                                double y, Quotient& b, Partials& c) {
  const int n = N > 0 ? N : degree;
  b[0] = a[0];
  c[0] = a[0];
  b[1] = x * b[0] + a[1];
  c[1] = x * c[0] + b[1];
#pragma GCC unroll 10
  for (int k = 2; k <= n; ++k) b[k] = a[k] + x * b[k - 1] - y * b[k - 2];
#pragma GCC unroll 10
  for (int k = 2; k <= n - 2; ++k) c[k] = b[k] + x * c[k - 1] - y * c[k - 2];
  // The last partial leaves out b[n−1]: this form converges to the same factor.
  c[n - 1] = x * c[n - 2] - y * c[n - 3];
  FactorStep step;
  step.det = c[n - 2] * c[n - 2] - c[n - 1] * c[n - 3];
  step.sumNew = x + (b[n] * c[n - 3] - b[n - 1] * c[n - 2]) / step.det;
  step.productNew = y + (b[n] * c[n - 2] - b[n - 1] * c[n - 1]) / step.det;
  return step;
}

// Where a run keeps b and c: for a fixed degree of 4 or more, in registers, copied to the
// state once the run ends; in the state itself otherwise (for the cubic that measured faster).
template <int N, bool InRegisters = (N >= 4)>
struct RunArrays {
  double b[N + 1], c[N];
  explicit RunArrays(FactorSearchState&) {}
  void Store(FactorSearchState& state) const {
    for (int k = 0; k <= N; ++k) state.quotient[k] = b[k];
    for (int k = 0; k < N; ++k) state.partials[k] = c[k];
  }
};

template <int N>
struct RunArrays<N, false> {
  CoeffArray &b, &c;
  explicit RunArrays(FactorSearchState& state) : b(state.quotient), c(state.partials) {}
  void Store(FactorSearchState&) const {}
};

bool QuotientIsFinite(const CoeffArray& quotient, int n) {
  for (int k = 0; k <= n - 2; ++k) {
    if (!std::isfinite(quotient[k])) return false;
  }
  return true;
}

template <int N>
bool RunOf(const CoeffArray& work, int n, FactorSearchState& state, double& sum,
           double& product, int stepLimit, int& steps, bool* slow) {
  int stepsLeft = kFactorSearchSteps;
  double change = 0.0, before = 0.0;
  double x = sum, y = product;
  int linear = 0;  // steps in a row that shrank the change by less than kLinearRatio
  int taken = 0;
  bool cut = false, finite = true;
  RunArrays<N> arrays(state);
  do {
    const FactorStep step = StepOn<N>(work, n, x, y, arrays.b, arrays.c);
    ++taken;
    if (!std::isfinite(step.det) || !std::isfinite(step.sumNew) ||
        !std::isfinite(step.productNew)) {
      finite = false;
      break;
    }
    before = change;
    change = std::fabs(step.productNew - y) + std::fabs(step.sumNew - x);
    x = step.sumNew;
    y = step.productNew;
    --stepsLeft;
    linear = (taken > 1 && change < kLinearChange && change > kLinearRatio * before) ? linear + 1 : 0;
    if (slow != nullptr && change >= kFactorTolerance &&
        (linear >= kLinearSteps || taken >= stepLimit)) {
      cut = true;
      break;
    }
  } while (change >= kFactorTolerance && stepsLeft != 0 && taken < stepLimit);
  arrays.Store(state);
  sum = x;
  product = y;
  steps = taken;
  if (slow != nullptr) *slow = cut;
  return finite && !cut && change < kFactorTolerance && stepsLeft != 0 &&
         QuotientIsFinite(state.quotient, n);
}

}  // namespace

FactorStep FactorSearchStep(const CoeffArray& a, int n, double x, double y,
                            FactorSearchState& state) {
  return StepOn<0>(a, n, x, y, state.quotient, state.partials);
}

bool RunFactorSearch(const CoeffArray& work, int n, FactorSearchState& state, double& x, double& y,
                     int stepLimit, int& steps, bool* slow) {
  switch (n) {  // the degrees of the system's polynomials, and their quotients
    case 3:
      return RunOf<3>(work, n, state, x, y, stepLimit, steps, slow);
    case 4:
      return RunOf<4>(work, n, state, x, y, stepLimit, steps, slow);
    case 5:
      return RunOf<5>(work, n, state, x, y, stepLimit, steps, slow);
    case 6:
      return RunOf<6>(work, n, state, x, y, stepLimit, steps, slow);
    case 7:
      return RunOf<7>(work, n, state, x, y, stepLimit, steps, slow);
    default:
      return RunOf<0>(work, n, state, x, y, stepLimit, steps, slow);
  }
}

bool RunFactorSearch(const CoeffArray& work, int n, FactorSearchState& state, double& x,
                     double& y) {
  int steps = 0;
  return RunFactorSearch(work, n, state, x, y, kFactorSearchSteps, steps);
}

bool ExtractQuadraticFactor(const CoeffArray& work, int n, RandomSource& random,
                            FactorSearchState& state, double& sum, double& product,
                            SearchBudget* budget) {
  for (int run = 0; run < kFactorSearchRuns; ++run) {
    double x = 1.0 + random.Uniform(100);  // x is drawn first
    double y = random.Uniform(100);
    int limit = kFactorSearchSteps, steps = 0;
    if (budget != nullptr) {
      limit = std::min(kSlowRunSteps, budget->stepsLeft);
      if (limit <= 0) break;
    }
    bool slow = false;
    const bool converged =
        RunFactorSearch(work, n, state, x, y, limit, steps, budget != nullptr ? &slow : nullptr);
    if (budget != nullptr) budget->stepsLeft -= steps;
    if (converged) {
      sum = x;
      product = y;
      return true;
    }
    if (slow) break;  // cut short: a slow run
  }
  if (budget != nullptr) budget->slow = true;
  return false;
}

}  // namespace talpore
