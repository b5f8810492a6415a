// Bairstow: Newton's method on the remainder (b[n−1], b[n]) of a / (s² − x·s + y).
#include "numeric/bairstow.h"

#include <algorithm>
#include <cmath>

namespace talpore {

FactorStep FactorSearchStep(const CoeffArray& a, int n, double x, double y,
                            FactorSearchState& state) {
  CoeffArray& b = state.quotient;
  CoeffArray& c = state.partials;
  b[0] = a[0];
  c[0] = a[0];
  b[1] = x * b[0] + a[1];
  c[1] = x * c[0] + b[1];
  for (int k = 2; k <= n; ++k) b[k] = a[k] + x * b[k - 1] - y * b[k - 2];
  for (int k = 2; k <= n - 2; ++k) c[k] = b[k] + x * c[k - 1] - y * c[k - 2];
  // The last partial leaves out b[n−1]: this form converges to the same factor.
  c[n - 1] = x * c[n - 2] - y * c[n - 3];
  FactorStep step;
  step.det = c[n - 2] * c[n - 2] - c[n - 1] * c[n - 3];
  step.sumNew = x + (b[n] * c[n - 3] - b[n - 1] * c[n - 2]) / step.det;
  step.productNew = y + (b[n] * c[n - 2] - b[n - 1] * c[n - 1]) / step.det;
  return step;
}

namespace {

bool QuotientIsFinite(const CoeffArray& quotient, int n) {
  for (int k = 0; k <= n - 2; ++k) {
    if (!std::isfinite(quotient[k])) return false;
  }
  return true;
}

}  // namespace

bool RunFactorSearch(const CoeffArray& work, int n, FactorSearchState& state, double& x, double& y,
                     int stepLimit, int& steps, bool* slow) {
  int stepsLeft = kFactorSearchSteps;
  double change = 0.0, before = 0.0;
  int linear = 0;  // steps in a row that shrank the change by less than kLinearRatio
  steps = 0;
  if (slow != nullptr) *slow = false;
  do {
    const FactorStep step = FactorSearchStep(work, n, x, y, state);
    ++steps;
    if (!std::isfinite(step.det) || !std::isfinite(step.sumNew) ||
        !std::isfinite(step.productNew)) {
      return false;
    }
    before = change;
    change = std::fabs(step.productNew - y) + std::fabs(step.sumNew - x);
    x = step.sumNew;
    y = step.productNew;
    --stepsLeft;
    linear = (steps > 1 && change < kLinearChange && change > kLinearRatio * before) ? linear + 1 : 0;
    if (slow != nullptr && change >= kFactorTolerance &&
        (linear >= kLinearSteps || steps >= stepLimit)) {
      *slow = true;
      return false;
    }
  } while (change >= kFactorTolerance && stepsLeft != 0 && steps < stepLimit);
  return change < kFactorTolerance && stepsLeft != 0 && QuotientIsFinite(state.quotient, n);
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
