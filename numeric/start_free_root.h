#pragma once
// A converged simple root made a function of the polynomial alone: the root rounded to
// the nearest double, part by part, whatever point near it the polish started from.
#include "numeric/root_evaluation.h"

namespace talpore::refinement {

// Newton's method on an accurate evaluation of p (EvaluateAccurately) from z, until its
// step rounds away; `e` gets p at the point returned. `nearest` is the distance from the
// root to its nearest other root of p (0 when unknown): it bounds how far the step from z
// may be from the one at the root, so that the step after it can often be told to round
// away without a second evaluation. Where the root lies so near the midpoint of two
// doubles that the iteration alternates between them, the larger of the points it cycles
// through is taken: the same cycle from every start, so the same choice.
Point StartFreeRoot(const CoeffArray& a, int n, Point z, Evaluation& e, double nearest);
// The same from z ≠ 0 with `e` already the accurate evaluation there, and `move` its
// Newton step NewtonStep(e).
Point SettleFrom(const CoeffArray& a, int n, Point z, Evaluation& e, double nearest, Point move);
// SettleFrom in two halves, so that the evaluations of several roots that need one more
// can overlap. SettleStart: true when settled without another evaluation, `z` and `e`
// then the result; false when the walk goes on from `next`. SettleOn goes on from there
// with `atNext` = EvaluateAccurately(a, n, next), `e` still p at `first` (the z given to
// SettleStart); the result is SettleFrom's.
bool SettleStart(int n, Point& z, Evaluation& e, double nearest, Point move, Point& next);
Point SettleOn(const CoeffArray& a, int n, Point first, Point next, const Evaluation& atNext,
               Evaluation& e);

}  // namespace talpore::refinement
