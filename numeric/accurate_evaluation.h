#pragma once
// p(z) computed as if in twice working precision (compensated Horner's scheme: the exact
// rounding error of every product and sum is carried in a second chain), so that its
// error is about eps·|p(z)| + eps²·Σ|a_i||z|^(n−i) instead of eps·Σ|a_i||z|^(n−i). Near a
// root that is the difference between knowing p(z) and knowing only its rounding.
#include "numeric/root_evaluation.h"

namespace talpore::refinement {

// The value accurately; the slope and the scale as Evaluate gives them, to working
// precision (a Newton step needs the slope only to a few digits).
Evaluation EvaluateAccurately(const CoeffArray& a, int n, Point z);

// The same at count ≤ 10 points, their evaluations overlapped: e[j] is exactly
// EvaluateAccurately(a, n, z[j]).
void EvaluateManyAccurately(const CoeffArray& a, int n, const Point* z, int count, Evaluation* e);

}  // namespace talpore::refinement
