// All roots of a0·sⁿ + a1·sⁿ⁻¹ + … + an = 0: zeros at the origin, then quadratic factors
// by Bairstow's method, then the last one or two roots directly.
#include "numeric/roots.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <tuple>

#include "numeric/bairstow.h"
#include "numeric/closed_form_roots.h"
#include "numeric/fallback_roots.h"
#include "numeric/quadratic.h"
#include "numeric/root_refinement.h"
#include "numeric/spread_roots.h"

namespace talpore {

namespace {

// Drops zero leading coefficients; returns the true degree (0 for the zero polynomial).
int StripLeadingZeros(CoeffArray& work, int degree) {
  int leading = 0;
  while (leading < degree && work[leading] == 0.0) ++leading;
  if (work[leading] == 0.0) return 0;
  if (leading == 0) return degree;
  std::copy(work.begin() + leading, work.begin() + degree + 1, work.begin());
  return degree - leading;
}

bool AllFinite(const CoeffArray& work, int degree) {
  return std::all_of(work.begin(), work.begin() + degree + 1,
                     [](double a) { return std::isfinite(a); });
}

// Coefficients within 2^±100 (about 1E±30) are searched as they are.
constexpr int kLargestSafeExponent = 100;

// Huge or tiny inputs are divided by the power of two nearest the largest coefficient:
// exact, so the roots and every step of the search are unchanged, but the sums of the
// search stay far from overflow and underflow. The leading coefficient is kept a normal
// number, so it never underflows to zero, unless that would push the largest coefficient
// past the double's range: then the largest is brought just under the top instead (a
// subnormal leading coefficient still holds its value), so no coefficient becomes infinite.
void NormalizeMagnitude(CoeffArray& work, int degree) {
  double largest = 0.0;
  // Every coefficient is finite here (AllFinite), so the plain maximum does.
  for (int i = 0; i <= degree; ++i) largest = std::max(largest, std::fabs(work[i]));
  const int largestExponent = std::ilogb(largest);
  if (std::abs(largestExponent) <= kLargestSafeExponent) return;
  const int keepLeadNormal = std::ilogb(work[0]) - std::numeric_limits<double>::min_exponent + 1;
  const int keepLargestFinite = largestExponent - (std::numeric_limits<double>::max_exponent - 1);
  const int exponent = std::max(std::min(largestExponent, keepLeadNormal), keepLargestFinite);
  for (int i = 0; i <= degree; ++i) work[i] = std::ldexp(work[i], -exponent);
}

void StoreUnknownRoots(int degree, RootSet& roots) {
  const double nan = std::numeric_limits<double>::quiet_NaN();
  for (int i = 1; i <= degree; ++i) roots.re[i] = roots.im[i] = nan;
}

// The last one or two roots, from the coefficients directly.
void StoreFinalRoots(const CoeffArray& work, int remaining, RootSet& roots, int next) {
  if (remaining == 1) {
    StoreLinearRoot(work[0], work[1], roots, next);
    return;
  }
  const double sum = -work[1] / work[0];
  const double product = work[2] / work[0];
  if (std::isfinite(sum) && std::isfinite(product)) {
    StoreQuadraticRoots(sum, product, roots, next);
  } else {
    StoreCompanionRoots(work, 2, roots, next);  // the ratios overflow: scale the roots
  }
}

// Where two real roots of the previous call were about to meet (a branch leaving the
// real axis), no factor of that call holds both: the factor of two neighbouring real
// roots is the start then. Tries those factors, nearest neighbours first.
bool RunFromNeighbouringRealRoots(const CoeffArray& work, int n, FactorSearchState& state,
                                  const FactorStarts& starts, double& sum, double& product) {
  struct Pair {
    double gap, sum, product;
  };
  Pair pairs[45];
  int count = 0;
  for (int i = 1; i <= starts.rootCount; ++i) {
    for (int j = i + 1; j <= starts.rootCount; ++j) {
      if (starts.roots.im[i] != 0.0 || starts.roots.im[j] != 0.0) continue;
      const double a = starts.roots.re[i], b = starts.roots.re[j];
      pairs[count++] = {std::fabs(a - b), a + b, a * b};
    }
  }
  // Equal gaps are common (roots at −1, −2, −3): a total order keeps the tries, and so the
  // roots' last bits, the same whichever C++ library sorts them.
  std::sort(pairs, pairs + count, [](const Pair& p, const Pair& q) {
    return std::tie(p.gap, p.sum, p.product) < std::tie(q.gap, q.sum, q.product);
  });
  for (int k = 0; k < count; ++k) {
    sum = pairs[k].sum;
    product = pairs[k].product;
    if (RunFactorSearch(work, n, state, sum, product)) return true;
  }
  return false;
}

// The next value of a smooth sequence from its latest value and `order` before it (the
// latest first): the polynomial of that order through them, one step on. The factors of a
// sweep change smoothly with the gain, and at four values the next is mostly within the
// search's tolerance, so that its first step already converges.
double Extrapolated(double latest, const std::array<double, FactorStarts::kHistory>& before,
                    int order) {
  // (−1)^j·C(order + 1, j + 1) for the j-th value before the latest.
  static constexpr double kWeights[FactorStarts::kHistory][FactorStarts::kHistory + 1] = {
      {2, -1, 0, 0, 0}, {3, -3, 1, 0, 0}, {4, -6, 4, -1, 0}, {5, -10, 10, -5, 1}};
  const double* w = kWeights[order - 1];
  double next = w[0] * latest;
  for (int j = 0; j < order; ++j) next += w[j + 1] * before[j];
  return next;
}

// A factor for the polynomial work[0..n]: from the held start of this index when its run
// converges, else from the other held starts (the factors may be found in another order
// than last time) or from neighbouring real roots, and only then by the random runs.
// `from` is the held factor the search started from, or -1. A factor that followed its
// own index last time is first tried where its values before point.
// What one search works with beside the polynomial: the random source (seeded only once
// its runs are needed), the held factors of a sweep and the budget of a search that hands
// over when slow (both optional).
struct SearchCall {
  RandomSource& random;
  FactorStarts* starts = nullptr;
  SearchBudget* budget = nullptr;
  bool seeded = false;
};

bool FindFactor(const CoeffArray& work, int n, SearchCall& call, FactorSearchState& state,
                int index, double& sum, double& product, int& from) {
  FactorStarts* starts = call.starts;
  from = -1;
  if (starts != nullptr && starts->count > 0) {
    if (index < starts->count && starts->trackedSteps[index] > 0) {
      const int order = std::min(starts->trackedSteps[index], FactorStarts::kHistory);
      sum = Extrapolated(starts->sum[index], starts->sumBefore[index], order);
      product = Extrapolated(starts->product[index], starts->productBefore[index], order);
      if (RunFactorSearch(work, n, state, sum, product)) {
        from = index;
        return true;
      }
    }
    for (int k = 0; k < starts->count; ++k) {
      const int held = (index + k) % starts->count;
      sum = starts->sum[held];
      product = starts->product[held];
      if (RunFactorSearch(work, n, state, sum, product)) {
        from = held;
        return true;
      }
    }
    if (RunFromNeighbouringRealRoots(work, n, state, *starts, sum, product)) return true;
    ++starts->fallbacks;
  }
  if (!call.seeded) {
    call.random.Reseed();
    call.seeded = true;
  }
  return ExtractQuadraticFactor(work, n, call.random, state, sum, product, call.budget);
}

// The factors of one search, kept for the next: FactorStarts without its roots and its
// values before, which are shifted in place once the search is over.
struct FoundFactors {
  int count = 0;
  std::array<double, 5> sum, product;
  std::array<int, 5> trackedSteps;
  std::array<bool, 5> followed;  // factor k came from held factor k
};

// The values before a factor that followed its held factor: the held value, then the held
// factor's own values before. In place, one value at a time: the held values were stored
// a whole call earlier, so no read waits on a store of this call.
void ShiftIn(double held, std::array<double, FactorStarts::kHistory>& before) {
  for (int j = FactorStarts::kHistory - 1; j > 0; --j) before[j] = before[j - 1];
  before[0] = held;
}

// The factor search; with a budget, a search that turns out slow hands the rest of the
// polynomial over to the companion matrix.
int Search(int degree, CoeffArray coefficients, RootSet& roots, SearchCall& call) {
  FactorStarts* starts = call.starts;
  // A search from held factors seeds the random source only when it needs its runs.
  call.seeded = starts == nullptr || starts->count == 0;
  if (call.seeded) call.random.Reseed();
  CoeffArray& work = coefficients;
  const int trueDegree = StripLeadingZeros(work, std::clamp(degree, 0, 10));
  if (trueDegree == 0) return 0;
  if (!AllFinite(work, trueDegree)) {
    StoreUnknownRoots(trueDegree, roots);  // no meaningful roots; NaN says so
    return trueDegree;
  }
  NormalizeMagnitude(work, trueDegree);
  int remaining = trueDegree;
  int next = 1;
  for (; work[remaining] == 0.0; --remaining, ++next) roots.re[next] = roots.im[next] = 0.0;
  if (call.budget != nullptr) call.budget->stepsLeft = kSlowRunSteps * ((remaining - 1) / 2 + 1);
  FactorSearchState state;
  FoundFactors found;
  for (int index = 0; remaining > 2; ++index) {
    double sum = 0.0, product = 0.0;
    int from = -1;
    if (!FindFactor(work, remaining, call, state, index, sum, product, from)) {
      StoreCompanionRoots(work, remaining, roots, next);  // the search gave up, or was slow
      if (starts != nullptr) starts->count = 0;
      return trueDegree;
    }
    found.sum[index] = sum;
    found.product[index] = product;
    const bool followed = from == index;
    found.followed[index] = followed;
    found.trackedSteps[index] = followed ? starts->trackedSteps[index] + 1 : 0;
    found.count = index + 1;
    StoreQuadraticRoots(sum, product, roots, next);
    next += 2;
    remaining -= 2;
    std::copy(state.quotient.begin(), state.quotient.begin() + remaining + 1, work.begin());
  }
  if (remaining > 0) StoreFinalRoots(work, remaining, roots, next);
  if (starts != nullptr) {
    starts->count = found.count;
    for (int k = 0; k < found.count; ++k) {  // the entries beyond the count are not set
      if (found.followed[k]) {  // before the held values are replaced
        ShiftIn(starts->sum[k], starts->sumBefore[k]);
        ShiftIn(starts->product[k], starts->productBefore[k]);
      }
      starts->sum[k] = found.sum[k];
      starts->product[k] = found.product[k];
      starts->trackedSteps[k] = found.trackedSteps[k];
    }
  }
  return trueDegree;
}

// Roots to working precision have a backward error of tens at most (RefineRoots);
// beyond this a result is not the roots of the polynomial.
constexpr double kLargestBackwardError = 1e3;

// The roots at the origin, as the search strips them, then the companion matrix's roots
// of the rest: found without any start, for every polynomial alike.
// How many roots p has at the origin: its trailing zero coefficients.
int RootsAtOrigin(const CoeffArray& a, int n) {
  int zeros = 0;
  while (zeros < n && a[n - zeros] == 0.0) ++zeros;
  return zeros;
}

void StoreStartFreeRoots(const CoeffArray& a, int n, RootSet& roots) {
  const int zeros = RootsAtOrigin(a, n);
  for (int i = 1; i <= zeros; ++i) roots.re[i] = roots.im[i] = 0.0;
  StoreCompanionRoots(a, n - zeros, roots, zeros + 1);
}

// The best of `roots` and two others, refined alike: the companion matrix's roots, and
// those of an iteration that finds every root relative to its own size. Kept out of line:
// the common case never comes here.
[[gnu::noinline, gnu::cold]] void ReplaceByBetterRoots(const CoeffArray& coefficients, int count,
                                                       RootSet& roots) {
  double error = WorstBackwardError(coefficients, count, roots);
  const auto keepBetter = [&](RootSet& candidate) {
    RefineRoots(coefficients, count, candidate);
    const double candidateError = WorstBackwardError(coefficients, count, candidate);
    if (candidateError < error) {
      roots = candidate;
      error = candidateError;
    }
  };
  RootSet startFree = roots;
  StoreStartFreeRoots(coefficients, count, startFree);
  keepBetter(startFree);
  RootSet spread;
  if (StoreSpreadRoots(coefficients, count, spread)) keepBetter(spread);
  // Roots at the origin beside one far smaller than the rest can throw the polish of
  // the whole polynomial off a root: the rest polished on p / s^k, the origin's kept.
  const int zeros = RootsAtOrigin(coefficients, count);
  if (zeros == 0 || zeros == count) return;
  const int rest = count - zeros;
  CoeffArray quotient{};  // p / s^zeros: the same leading coefficients
  std::copy_n(coefficients.begin(), rest + 1, quotient.begin());
  // Roots 1..zeros of startFree are the origin's; the rest moved down to 1..rest and back.
  RootSet deflated{};
  std::copy_n(startFree.re.begin() + zeros + 1, rest, deflated.re.begin() + 1);
  std::copy_n(startFree.im.begin() + zeros + 1, rest, deflated.im.begin() + 1);
  RefineRoots(quotient, rest, deflated);
  RootSet candidate{};
  std::copy_n(deflated.re.begin() + 1, rest, candidate.re.begin() + zeros + 1);
  std::copy_n(deflated.im.begin() + 1, rest, candidate.im.begin() + zeros + 1);
  if (WorstBackwardError(coefficients, count, candidate) < error) roots = candidate;
}

int Refined(int degree, CoeffArray coefficients, RootSet& roots, int count) {
  StripLeadingZeros(coefficients, std::clamp(degree, 0, 10));
  // The factor search stops on an absolute change of 1E-8: roots far smaller than that
  // come out wherever it stopped, and no polish from there reaches them.
  if (RefineRoots(coefficients, count, roots) > kLargestBackwardError)
    ReplaceByBetterRoots(coefficients, count, roots);
  return count;
}

// One or two roots beside those at the origin: in closed form. The count, or -1 where the
// general path must find them (more roots, values not finite, or two roots that may be
// one double root).
int ClosedFormRoots(int degree, CoeffArray coefficients, RootSet& roots) {
  // The common case at once: no leading zero and no root at the origin, so the degree is
  // the one given (a coefficient that is not finite goes to the general path as well).
  if (degree > 2 && degree <= 10 && coefficients[0] != 0.0 && coefficients[degree] != 0.0)
    return -1;
  const int trueDegree = StripLeadingZeros(coefficients, std::clamp(degree, 0, 10));
  if (trueDegree == 0 || !AllFinite(coefficients, trueDegree)) return -1;
  int remaining = trueDegree;
  while (coefficients[remaining] == 0.0) --remaining;
  if (remaining > 2) return -1;
  const int zeros = trueDegree - remaining;
  if (remaining > 0 && !StoreClosedFormRoots(coefficients, remaining, roots, zeros + 1)) return -1;
  for (int i = 1; i <= zeros; ++i) roots.re[i] = roots.im[i] = 0.0;
  return trueDegree;
}

}  // namespace

int SearchRoots(int degree, CoeffArray coefficients, RootSet& roots, RandomSource& random) {
  SearchCall call{random};
  return Search(degree, coefficients, roots, call);
}

int FindRoots(int degree, CoeffArray coefficients, RootSet& roots, RandomSource& random) {
  if (const int count = ClosedFormRoots(degree, coefficients, roots); count >= 0) {
    random.Reseed();  // as every call does
    return count;
  }
  SearchBudget budget;
  SearchCall call{random, nullptr, &budget};
  return Refined(degree, coefficients, roots, Search(degree, coefficients, roots, call));
}

int FindRootsFrom(int degree, CoeffArray coefficients, RootSet& roots, RandomSource& random,
                  FactorStarts& starts) {
  if (const int count = ClosedFormRoots(degree, coefficients, roots); count >= 0) {
    starts.count = 0;  // no factor was searched
    starts.roots = roots;
    starts.rootCount = count;
    return count;
  }
  SearchBudget budget;
  SearchCall call{random, &starts, &budget};
  const int found = Search(degree, coefficients, roots, call);
  // The refinement makes the roots independent of where each factor search started, from
  // held factors or from random runs alike.
  const int count = Refined(degree, coefficients, roots, found);
  starts.roots = roots;
  starts.rootCount = count;
  return count;
}

FactorStarts FactorStartsFrom(const RootSet& roots, int count) {
  FactorStarts starts;
  starts.roots = roots;
  starts.rootCount = count;
  int i = 1;
  while (i <= count && roots.re[i] == 0.0 && roots.im[i] == 0.0) ++i;  // stripped, not searched
  for (; i + 1 <= count && starts.count < 5; i += 2) {
    const double a = roots.re[i], b = roots.re[i + 1];
    const bool pair = roots.im[i] != 0.0;
    starts.sum[starts.count] = pair ? 2.0 * a : a + b;
    starts.product[starts.count] = pair ? a * a + roots.im[i] * roots.im[i] : a * b;
    ++starts.count;
  }
  return starts;
}

}  // namespace talpore
