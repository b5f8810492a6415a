// Simple roots polished by Newton's method on p itself, z := z − p(z)/p'(z); m-fold
// clusters replaced by the root of p^(m−1) they surround; rounding-sized parts set to 0.
#include "numeric/root_refinement.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>

#include "numeric/accurate_evaluation.h"
#include "numeric/complex.h"
#include "numeric/multiple_root.h"
#include "numeric/root_evaluation.h"
#include "numeric/start_free_root.h"

namespace talpore {

namespace {

constexpr double kEpsilon = std::numeric_limits<double>::epsilon();
// From a search result one or two steps reach the
// rounding level; the bound only keeps a slow iteration (beside another root) short.
constexpr int kMostPolishSteps = 8;
// After a step this small, relative to the root, the next one would be below rounding
// (Newton's method squares the relative error at every step).
constexpr double kConvergedStep = 1e-9;
// A step this small, relative to the root, is left untried: it is at the rounding level.
constexpr double kNegligibleStep = 1e-13;
// A first step this small, relative to the root, leaves it near enough for the accurate
// steps of StartFreeRoot.
constexpr double kSmallFirstStep = 1e-8;
// A polished root may move at most this fraction of the way to its nearest neighbour;
// any further and Newton's method is heading for that other root.
constexpr double kLargestMoveToNeighbour = 0.25;
// The evaluation of a polynomial of degree n is exact for coefficients changed by at most
// about 4n·eps of their size.
constexpr double kRoundingPerDegree = 4.0;
// The backward error of a root whose evaluation overflows: unknown, so not good.
constexpr double kUnknownError = std::numeric_limits<double>::infinity();

using refinement::Evaluate;
using refinement::EvaluateManyAccurately;
using refinement::NewtonStep;
using refinement::SettleOn;
using refinement::SettleStart;
using refinement::StartFreeRoot;
using refinement::Evaluation;
using refinement::Point;
using refinement::SquaredDistance;
using refinement::SquaredSize;

// The rule for "zero to within the rounding": the computed root is exact for a
// polynomial whose coefficients differ from p's by the rounding of its evaluation,
// 4n·eps·|a_i|, and such a change moves a simple root by up to 4n·eps·Σ|a_i||z|^(n−i)
// / |p'(z)|. A real or imaginary part no larger than that, while the other part is
// larger, is indistinguishable from 0 and is stored as exact 0. Relative to the root's
// modulus this is the root's condition number times 4n·eps; for a well-conditioned
// root, a few 1e-15 of its modulus.
double RootUncertainty(const Evaluation& e, int n, double scale) {
  const double slope = std::sqrt(SquaredSize(e.slope));
  if (!(slope > 0.0)) return 0.0;
  return kRoundingPerDegree * n * kEpsilon * scale / slope;
}

void SnapRoundingParts(RootSet& roots, int i, double uncertainty) {
  const double re = std::fabs(roots.re[i]), im = std::fabs(roots.im[i]);
  if (!(uncertainty < std::max(re, im))) return;  // both parts are rounding: keep them
  if (re <= uncertainty) {
    roots.re[i] = roots.re[i + 1] = 0.0;
  } else if (im <= uncertainty) {
    roots.im[i] = roots.im[i + 1] = 0.0;  // two equal real roots in the pair's place
  }
}

// What the refinement works on: the polynomial, brought near 1 in size by a power of
// two (exact, so its roots are unchanged), and which roots are settled.
// Its arrays are all set before they are read (Prepare, RefineRoots, MeasureDistances), so
// not cleared first: this is made for every call.
struct Work {
  CoeffArray a;
  int n = 0;      // the degree of a: the roots at the origin divided out
  int count = 0;  // of the roots, those at the origin included
  std::array<bool, 11> settled;
  // Squared distance from each root, as found, to its nearest other.
  std::array<double, 11> nearest2;
  // The sets of roots (bit i for root i) already tried as one multiple root, in vain: the
  // same set from another of its members gives the same mean and the same answer.
  std::array<unsigned, 32> failedClusters;  // entries up to failedCount are set
  int failedCount = 0;
};

bool TriedInVain(const Work& w, unsigned members) {
  return std::find(w.failedClusters.begin(), w.failedClusters.begin() + w.failedCount, members) !=
         w.failedClusters.begin() + w.failedCount;
}

void RememberFailure(Work& w, unsigned members) {
  if (w.failedCount < static_cast<int>(w.failedClusters.size()))
    w.failedClusters[w.failedCount++] = members;
}

// True when |p(z)| is so far above the rounding of its evaluation that IsMultipleRoot's
// first test (|p(z)| within 4n·eps of Σ|a_i||z|^(n−i)) fails whatever the roundings of
// its own evaluation and of this one: a cheap answer for the clusters of simple roots.
bool ClearlyNoMultipleRoot(const Work& w, Complex z) {
  const Evaluation e = Evaluate(w.a, w.n, {z.re, z.im});
  const double bound = 8.0 * w.n * (w.n + 2) * kEpsilon * e.scale;
  return std::sqrt(SquaredSize(e.value)) > bound;
}

Point RootAt(const RootSet& roots, int i) { return {roots.re[i], roots.im[i]}; }

void MeasureDistances(Work& w, const RootSet& roots) {
  w.nearest2.fill(std::numeric_limits<double>::infinity());
  for (int i = 1; i <= w.count; ++i) {
    // Root i's nearest so far in a register: the same minima in the same order, without
    // a trip through memory at every pair.
    double own = w.nearest2[i];
    const Point zi = RootAt(roots, i);
    for (int j = i + 1; j <= w.count; ++j) {
      const double d = SquaredDistance(zi, RootAt(roots, j));
      own = std::min(own, d);
      w.nearest2[j] = std::min(w.nearest2[j], d);
    }
    w.nearest2[i] = own;
  }
}

// Members of a real cluster: every pair member comes with its conjugate partner.
bool ConjugateClosed(const RootSet& roots, const int* members, int m) {
  const auto contains = [&](int index) {
    return std::find(members, members + m, index) != members + m;
  };
  for (int k = 0; k < m; ++k) {
    const int i = members[k];
    if (roots.im[i] > 0.0 && !contains(i + 1)) return false;
    if (roots.im[i] < 0.0 && !contains(i - 1)) return false;
  }
  return true;
}

// Newton's method on p from z; a step is taken only when it lowers |p(z)|. Stops when the
// step is below kConvergedStep of the root, or after kMostPolishSteps.
Point Converge(const CoeffArray& a, int n, Point z, Evaluation& e) {
  const bool real = z.im == 0.0;
  double residual = SquaredSize(e.value);
  for (int step = 0; step < kMostPolishSteps && residual > 0.0; ++step) {
    const double slope2 = SquaredSize(e.slope);
    if (!(slope2 > 0.0)) break;
    const Point move = NewtonStep(e);
    const double move2 = SquaredSize(move), size2 = SquaredSize(z);
    if (move2 <= kNegligibleStep * kNegligibleStep * size2) break;
    const Point next{z.re - move.re, real ? 0.0 : z.im - move.im};
    const Evaluation at = Evaluate(a, n, next);
    const double nextResidual = SquaredSize(at.value);
    if (!(nextResidual < residual)) break;
    z = next;
    e = at;
    residual = nextResidual;
    if (move2 <= kConvergedStep * kConvergedStep * size2) break;
  }
  return z;
}

// The rounding bound of |p(z)|: below it a residual is as small as it can get.
double ResidualBound(int n, double scale) { return kRoundingPerDegree * n * kEpsilon * scale; }

// The square of |p(z)| in units of its rounding bound.
double SquaredBackwardError(const Evaluation& e, int n) {
  const double bound = ResidualBound(n, e.scale);
  return SquaredSize(e.value) / (bound * bound);
}

// The polynomial p^(m−1), of which an m-fold root of p is a simple root.
CoeffArray Derivative(const ComplexPoly& p, int order, int& degree) {
  ComplexPoly q = p;
  for (int i = 0; i < order; ++i) q = PolyDerivative(q);
  CoeffArray c{};
  for (int i = 0; i <= q.degree; ++i) c[i] = q.coef[i].re;
  degree = q.degree;
  return c;
}

// Tries the m nearest unsettled roots around `seed` (m from the most down to 2) as one
// m-fold root: a real one when the cluster touches the real axis, otherwise a pair.
bool MergeClusterAt(Work& w, RootSet& roots, int seed) {
  const Point centre = RootAt(roots, seed);
  const double radius2 = kClusterRadius * kClusterRadius * SquaredSize(centre);
  int near[10];
  double distance[10];
  int count = 0;
  for (int j = 1; j <= w.count; ++j) {
    if (j == seed || w.settled[j]) continue;  // settled includes what is not finite
    const double d = SquaredDistance(RootAt(roots, j), centre);
    if (d > radius2) continue;
    int k = count++;
    for (; k > 0 && distance[k - 1] > d; --k) {
      near[k] = near[k - 1];
      distance[k] = distance[k - 1];
    }
    near[k] = j;
    distance[k] = d;
  }
  if (count == 0) return false;
  ComplexPoly poly;  // the same polynomial, for the multiple-root tests
  poly.degree = w.n;
  for (int i = 0; i <= w.n; ++i) poly.coef[i] = {w.a[i], 0.0};
  for (int m = count + 1; m >= 2; --m) {
    int members[11];
    members[0] = seed;
    std::copy(near, near + m - 1, members + 1);
    bool real = false;
    Complex mean{0.0, 0.0};
    for (int k = 0; k < m; ++k) {
      real = real || roots.im[members[k]] <= 0.0;
      mean.re += roots.re[members[k]] / m;
      mean.im += roots.im[members[k]] / m;
    }
    if (real && !ConjugateClosed(roots, members, m)) continue;
    if (real) mean.im = 0.0;
    unsigned set = 0;
    for (int k = 0; k < m; ++k) set |= 1u << members[k];
    if (TriedInVain(w, set)) continue;
    // An m-fold root of p is a simple root of q = p^(m−1): Newton's method on q from the
    // mean, with the real evaluation and its bound on the steps (most clusters tried are
    // no multiple root, and q's root is then not near), then the accurate steps.
    int degree = 0;
    const CoeffArray q = Derivative(poly, m - 1, degree);
    Evaluation e = Evaluate(q, degree, {mean.re, mean.im});
    const Point converged = Converge(q, degree, {mean.re, mean.im}, e);
    const Point settled = StartFreeRoot(q, degree, converged, e, 0.0);
    Complex z{settled.re, real ? 0.0 : settled.im};
    if ((!real && !(z.im > 0.0)) || ClearlyNoMultipleRoot(w, z) || !IsMultipleRoot(poly, z, m)) {
      RememberFailure(w, set);
      continue;
    }
    for (int k = 0; k < m; ++k) {
      const int i = members[k];
      roots.re[i] = z.re;
      roots.im[i] = z.im;
      w.settled[i] = true;
      if (!real) {  // the conjugate copies
        roots.re[i + 1] = z.re;
        roots.im[i + 1] = -z.im;
        w.settled[i + 1] = true;
      }
    }
    if (!real) {
      const double uncertainty = RootUncertainty(e, degree, e.scale);
      for (int k = 0; k < m; ++k) SnapRoundingParts(roots, members[k], uncertainty);
    }
    return true;
  }
  return false;
}

// Stores the polished root z (e: p near it) at i, a pair's conjugate beside it.
void StorePolished(RootSet& roots, int i, Point z, const Evaluation& e, int n) {
  roots.re[i] = z.re;
  roots.im[i] = z.im;
  if (z.im != 0.0) {
    roots.re[i + 1] = z.re;
    roots.im[i + 1] = -z.im;
    SnapRoundingParts(roots, i, RootUncertainty(e, n, e.scale));
  }
}

// Returns the squared backward error of the root kept.
double PolishSimpleRoot(const Work& w, RootSet& roots, int i) {
  const Point found = RootAt(roots, i);
  Evaluation e = Evaluate(w.a, w.n, found);
  const Evaluation atFound = e;
  const double foundResidual2 = SquaredSize(e.value);
  Point z = found;
  const Point move = NewtonStep(e);
  if (SquaredSize(move) <= kSmallFirstStep * kSmallFirstStep * SquaredSize(found)) {
    // One step leaves an error of about the step squared: near enough for the accurate
    // steps, so that step need not be checked first.
    z = {found.re - move.re, found.im == 0.0 ? 0.0 : found.im - move.im};
  } else {
    z = Converge(w.a, w.n, found, e);
  }
  z = StartFreeRoot(w.a, w.n, z, e, std::sqrt(w.nearest2[i]));
  const double residual2 = SquaredSize(e.value);
  const double limit = kLargestMoveToNeighbour * kLargestMoveToNeighbour;
  // Kept as found when the residual does not really decrease (and is not at its rounding
  // bound either), when drifting towards another root, or when a pair's member would
  // cross the real axis.
  const bool moved = z.re != found.re || z.im != found.im;
  const auto atRoundingBound = [&] {
    const double bound = ResidualBound(w.n, e.scale);
    return residual2 <= bound * bound;
  };
  if (moved &&
      (!(residual2 < foundResidual2 || atRoundingBound()) || !std::isfinite(residual2) ||
       SquaredDistance(z, found) > limit * w.nearest2[i] || (found.im != 0.0 && !(z.im > 0.0)))) {
    z = found;
    e = atFound;
  }
  StorePolished(roots, i, z, e, w.n);
  return SquaredBackwardError(e, w.n);
}

// The same for the roots at index[0..count), each found very near its value (its first
// Newton step within kSmallFirstStep), as a converged search finds most of them: the
// accurate steps of StartFreeRoot from the root as found, the first of them the test of
// nearness, with no plain step before them, the first evaluations of all the roots
// overlapped. Anything else is polished as above. Returns the largest squared
// backward error.
// Room for the evaluations of PolishNearRoots, left uncleared: each is written before it
// is read.
union Evaluations {
  Evaluations() {}
  Evaluation at[10];
};

double PolishNearRoots(const Work& w, RootSet& roots, const int* index, int count) {
  Point found[10], z[10], next[10], pendingAt[10];
  bool near[10];
  int pending[10], pendingCount = 0;
  Evaluations evaluations, atNext;
  Evaluation* e = evaluations.at;
  for (int j = 0; j < count; ++j) found[j] = RootAt(roots, index[j]);
  EvaluateManyAccurately(w.a, w.n, found, count, e);
  // The roots whose first accurate step settles nothing go on together: their next
  // evaluations overlap as the first ones did.
  for (int j = 0; j < count; ++j) {
    const double size2 = SquaredSize(found[j]);
    const Point move = NewtonStep(e[j]);
    near[j] = size2 > 0.0 && SquaredSize(move) <= kSmallFirstStep * kSmallFirstStep * size2;
    z[j] = found[j];
    if (near[j] && !SettleStart(w.n, z[j], e[j], std::sqrt(w.nearest2[index[j]]), move, next[j])) {
      pending[pendingCount] = j;
      pendingAt[pendingCount++] = next[j];
    }
  }
  EvaluateManyAccurately(w.a, w.n, pendingAt, pendingCount, atNext.at);
  for (int k = 0; k < pendingCount; ++k) {
    const int j = pending[k];
    z[j] = SettleOn(w.a, w.n, found[j], next[j], atNext.at[k], e[j]);
  }
  double worst = 0.0;
  const double limit = kLargestMoveToNeighbour * kLargestMoveToNeighbour;
  for (int j = 0; j < count; ++j) {
    const int i = index[j];
    double error = 0.0;
    if (!near[j] || !std::isfinite(z[j].re) || !std::isfinite(z[j].im) ||
        SquaredDistance(z[j], found[j]) > limit * w.nearest2[i] ||
        (found[j].im != 0.0 && !(z[j].im > 0.0))) {
      error = PolishSimpleRoot(w, roots, i);
    } else {
      StorePolished(roots, i, z[j], e[j], w.n);
      error = SquaredBackwardError(e[j], w.n);
    }
    if (error > worst || std::isnan(error)) worst = std::isnan(error) ? kUnknownError : error;
  }
  return worst;
}

// Which factor the search extracts first depends on its random start, and so would the
// order of the roots. They are stored in one order instead, that of the companion-matrix
// fallback: roots at the origin first, then the pairs, then the real roots, each by
// decreasing real part (a pair with its positive member first).
void PutInCanonicalOrder(RootSet& roots, int count) {
  struct Entry {
    double re, im;
    int rank;  // 0 origin, 1 pair, 2 real
  };
  Entry entries[10];
  int n = 0;
  for (int i = 1; i <= count; ++i) {
    const double re = roots.re[i], im = roots.im[i];
    if (im < 0.0) continue;  // the second member of a pair
    const int rank = (re == 0.0 && im == 0.0) ? 0 : (im > 0.0 ? 1 : 2);
    entries[n++] = {re, im, rank};
  }
  const auto before = [](const Entry& a, const Entry& b) {
    if (a.rank != b.rank) return a.rank < b.rank;
    return a.re != b.re ? a.re > b.re : a.im > b.im;
  };
  for (int i = 1; i < n; ++i) {  // insertion sort: at most ten, and stable
    const Entry entry = entries[i];
    int j = i;
    for (; j > 0 && before(entry, entries[j - 1]); --j) entries[j] = entries[j - 1];
    entries[j] = entry;
  }
  int index = 1;
  for (int k = 0; k < n && index <= count; ++k) {
    roots.re[index] = entries[k].re;
    roots.im[index] = entries[k].im;
    ++index;
    if (entries[k].rank == 1 && index <= count) {
      roots.re[index] = entries[k].re;
      roots.im[index] = -entries[k].im;
      ++index;
    }
  }
}

Work Prepare(const CoeffArray& coefficients, int n) {
  Work w;
  w.count = n;
  // Roots at the origin are exact; dividing them out keeps p(z) near tiny roots far from
  // underflow (z^5 of a root of 1E-30 is below the smallest double).
  while (n > 0 && coefficients[n] == 0.0) --n;
  w.n = n;
  w.a = coefficients;
  double largest = 0.0;
  for (int i = 0; i <= n; ++i) largest = std::max(largest, std::fabs(w.a[i]));
  // Coefficients within 2^±100 (about 1E±30) are used as they are, as the search uses
  // them; others are brought near 1, so that p(z) and Σ|a_i||z|^(n−i) stay clear of
  // overflow and underflow for roots of ordinary size.
  constexpr double kSafeHigh = 0x1p100, kSafeLow = 0x1p-100;
  if (largest > kSafeHigh || largest < kSafeLow) {
    const int exponent = std::ilogb(largest);
    for (int i = 0; i <= n; ++i) w.a[i] = std::ldexp(w.a[i], -exponent);
  }
  return w;
}

}  // namespace

double RefineRoots(const CoeffArray& coefficients, int count, RootSet& roots) {
  count = std::clamp(count, 0, 10);
  if (count == 0 || coefficients[0] == 0.0) return 0.0;
  for (int i = 0; i <= count; ++i) {
    if (!std::isfinite(coefficients[i])) return 0.0;
  }
  Work w = Prepare(coefficients, count);
  // Roots at the origin are exact when a_n = 0, as the search strips them; a 0 where
  // a_n ≠ 0, or beyond the zeros of p at the origin (a root lost beside far larger ones),
  // is polished like any other root. Roots so large that their squares overflow are left as found, and so
  // is anything the search could not find.
  int zerosAtOrigin = w.count - w.n;  // a 0 beyond these is polished too
  for (int i = 1; i <= count; ++i) {
    const double size2 = SquaredSize(RootAt(roots, i));
    const bool exactZero = size2 == 0.0 && zerosAtOrigin > 0;
    if (exactZero) --zerosAtOrigin;
    w.settled[i] = !(size2 < std::numeric_limits<double>::infinity()) || exactZero;
  }
  MeasureDistances(w, roots);
  double worst = 0.0;
  const auto keepWorst = [&worst](double error) {
    // An evaluation that overflows (NaN) says nothing; one that underflows to 0/0 where
    // the root is not 0 is no sign of a root either. Both count as poor, so the caller's
    // size-independent measure decides.
    if (error > worst || std::isnan(error)) worst = std::isnan(error) ? kUnknownError : error;
  };
  for (int i = 1; i <= count; ++i) {
    if (w.settled[i] || roots.im[i] < 0.0) continue;
    const double radius2 = kClusterRadius * kClusterRadius * SquaredSize(RootAt(roots, i));
    if (w.nearest2[i] > radius2) continue;  // alone: a simple root
    w.settled[i] = MergeClusterAt(w, roots, i);
    if (!w.settled[i]) continue;
    MeasureDistances(w, roots);
    keepWorst(SquaredBackwardError(Evaluate(w.a, w.n, RootAt(roots, i)), w.n));
  }
  int simple[10];
  int simpleCount = 0;
  for (int i = 1; i <= count; ++i) {
    if (!w.settled[i] && roots.im[i] >= 0.0) simple[simpleCount++] = i;
  }
  if (simpleCount > 0) keepWorst(PolishNearRoots(w, roots, simple, simpleCount));
  PutInCanonicalOrder(roots, count);
  return std::sqrt(worst);
}

}  // namespace talpore
