// A converged root still depends on where Newton's method started, in its last bits, and
// for a badly conditioned root those are many (its computed p(z) is rounding noise over a
// whole neighbourhood of doubles). No rounding of the converged value to a grid makes it
// the same in every run: some run's value always falls across a grid line. So the final
// value is made a function of the coefficients alone: Newton's method with p(z) computed
// accurately stops only where its step rounds away, and that is the root rounded to the
// nearest double, part by part, from whatever point near it the step starts.
#include "numeric/start_free_root.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "numeric/accurate_evaluation.h"
#include "numeric/double_double.h"

// A fused multiply-add would change the rounding error that TwoSum recovers.
#if defined(__clang__)
#pragma clang fp contract(off)
#elif defined(__GNUC__)
#pragma GCC optimize("fp-contract=off")
#endif

namespace talpore::refinement {

namespace {

constexpr double kEpsilon = std::numeric_limits<double>::epsilon();
// Accurate Newton steps from a converged root: one or two reach the rounded root and one
// more shows it fixed; the bound only ends a walk that finds no root.
constexpr int kMostRoundingSteps = 6;
// The accurate evaluation's error is about (4n·eps)² of the scale of p's rounding, times
// at most n for the way the division of a complex point carries it.
constexpr double kRoundingPerDegree = 4.0;
// Beyond this step, relative to the root, the step after it is left to an evaluation.
constexpr double kLargestPredictedStep = 1e-10;
// The error bound of the predicted step is taken this many times over.
constexpr double kSpreadMargin = 4.0;

// One accurate Newton step from z: false where none is taken (no slope, p(z) exactly 0, a
// step that is not finite) or the step rounds away. `move` is the step, `next` gets its end.
bool AccurateStep(Point z, const Evaluation& e, Point move, Point& next) {
  if (!(SquaredSize(e.slope) > 0.0) || SquaredSize(e.value) == 0.0) return false;
  next = {z.re - move.re, z.im == 0.0 ? 0.0 : z.im - move.im};
  if (!std::isfinite(next.re) || !std::isfinite(next.im)) return false;
  return next.re != z.re || next.im != z.im;
}

// How far the step at the end of `move` may lie from the part of z − move that the rounding
// dropped (the step it predicts): the change of p' over the step and the curvature of p
// within it, |p''/p'| ≤ 2(n−1)/nearest near a simple root, and the errors of the two
// evaluations. Infinite where that bound is not known.
double PredictionSpread(const Evaluation& e, Point z, Point move, int n, double nearest) {
  const double move2 = SquaredSize(move);
  if (!(nearest > 0.0) ||
      !(move2 <= kLargestPredictedStep * kLargestPredictedStep * SquaredSize(z)))
    return std::numeric_limits<double>::infinity();
  const double curvature = 2.0 * (n - 1) / nearest;
  const double evaluation = kRoundingPerDegree * n * kEpsilon;
  // |move| and |p'| bounded from above and below without square roots.
  const double moveSize = std::fabs(move.re) + std::fabs(move.im);
  const double slope = std::max(std::fabs(e.slope.re), std::fabs(e.slope.im));
  return kSpreadMargin * (curvature * move2 + evaluation * moveSize +
                          evaluation * evaluation * n * e.scale / slope);
}

// Whether the step at `to` = from − move rounded would round away: it is the dropped part,
// give or take `spread`, and rounding is monotone, so both ends of that range must round
// back to `to`.
bool RoundsBack(double from, double move, double to, double spread) {
  const double dropped = portable::TwoSum(from, -move).lo;  // to = from − move
  return to + (dropped + spread) == to && to + (dropped - spread) == to;
}

// p at `next` from its value and slope at z: the step is far too small for more.
Evaluation Predicted(const Evaluation& e, Point z, Point next) {
  const Point d{next.re - z.re, next.im - z.im};
  Evaluation at = e;
  at.value.re += e.slope.re * d.re - e.slope.im * d.im;
  at.value.im += e.slope.re * d.im + e.slope.im * d.re;
  return at;
}

// The accurate steps from `next`, the step from `first` (p there: `e`) already taken,
// until one rounds away or the walk cycles; `atNext`, where given, is p at `next`.
// Room for the evaluations of the steps, left uncleared: each is written before it is read.
union Visited {
  Visited() {}
  Evaluation at[kMostRoundingSteps];
};

Point SettleByIteration(const CoeffArray& a, int n, Point first, Point next, Evaluation& e,
                        const Evaluation* atNext) {
  Point visited[kMostRoundingSteps];
  Visited evaluations;
  Evaluation* at = evaluations.at;
  visited[0] = first;
  at[0] = e;
  Point z = next;
  for (int step = 1; step < kMostRoundingSteps; ++step) {
    visited[step] = z;
    at[step] = step == 1 && atNext != nullptr ? *atNext : EvaluateAccurately(a, n, z);
    e = at[step];
    if (!AccurateStep(z, e, NewtonStep(e), next)) return z;
    for (int k = 0; k < step; ++k) {
      if (visited[k].re != next.re || visited[k].im != next.im) continue;
      int chosen = k;  // a cycle from k to step: its largest point
      for (int j = k + 1; j <= step; ++j) {
        const bool larger = visited[j].re != visited[chosen].re
                                ? visited[j].re > visited[chosen].re
                                : visited[j].im > visited[chosen].im;
        if (larger) chosen = j;
      }
      e = at[chosen];
      return visited[chosen];
    }
    z = next;
  }
  return z;  // still moving: no root near enough for the accurate steps to settle
}

}  // namespace

Point StartFreeRoot(const CoeffArray& a, int n, Point z, Evaluation& e, double nearest) {
  if (std::max(std::fabs(z.re), std::fabs(z.im)) == 0.0) {
    e = Evaluate(a, n, z);
    return z;
  }
  e = EvaluateAccurately(a, n, z);
  return SettleFrom(a, n, z, e, nearest, NewtonStep(e));
}

bool SettleStart(int n, Point& z, Evaluation& e, double nearest, Point move, Point& next) {
  if (!AccurateStep(z, e, move, next)) return true;
  // Most steps from a converged root land on the rounded root, and the step there would
  // round away: where that is certain, the evaluation that would show it is left out.
  const double spread = PredictionSpread(e, z, move, n, nearest);
  if (RoundsBack(z.re, move.re, next.re, spread) &&
      (z.im == 0.0 || RoundsBack(z.im, move.im, next.im, spread))) {
    e = Predicted(e, z, next);
    z = next;
    return true;
  }
  return false;
}

Point SettleOn(const CoeffArray& a, int n, Point first, Point next, const Evaluation& atNext,
               Evaluation& e) {
  return SettleByIteration(a, n, first, next, e, &atNext);
}

Point SettleFrom(const CoeffArray& a, int n, Point z, Evaluation& e, double nearest, Point move) {
  Point next;
  if (SettleStart(n, z, e, nearest, move, next)) return z;
  return SettleByIteration(a, n, z, next, e, nullptr);
}

}  // namespace talpore::refinement
