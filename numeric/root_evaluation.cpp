// Evaluate for several points, loop over the coefficients outside, over the points inside.
#include "numeric/root_evaluation.h"

namespace talpore::refinement {

void EvaluateMany(const CoeffArray& a, int n, const Point* z, int count, Evaluation* e) {
  // The pairs by the division of Evaluate, the real points by Horner's scheme; the
  // same sums in the same order for each.
  int pair[10], real[10], pairs = 0, reals = 0;
  for (int j = 0; j < count; ++j) (z[j].im == 0.0 ? real[reals++] : pair[pairs++]) = j;
  double u[10], v[10], size[10], scale[10], b1[10], b2[10], c1[10], c2[10];
  for (int k = 0; k < pairs; ++k) {
    const Point p = z[pair[k]];
    u[k] = 2.0 * p.re;
    v[k] = -SquaredSize(p);
    size[k] = std::sqrt(-v[k]);
    scale[k] = b1[k] = b2[k] = c1[k] = c2[k] = 0.0;
  }
  for (int i = 0; i <= n; ++i) {
    for (int k = 0; k < pairs; ++k) {
      scale[k] = scale[k] * size[k] + std::fabs(a[i]);
      const double b = a[i] + u[k] * b1[k] + v[k] * b2[k];
      if (i <= n - 2) {
        const double c = b + u[k] * c1[k] + v[k] * c2[k];
        c2[k] = c1[k];
        c1[k] = c;
      }
      b2[k] = b1[k];
      b1[k] = b;
    }
  }
  for (int k = 0; k < pairs; ++k) {
    const Point p = z[pair[k]];
    const Point q{c1[k] - p.re * c2[k], p.im * c2[k]};
    Evaluation& out = e[pair[k]];
    out.value = {b1[k] - p.re * b2[k], p.im * b2[k]};
    out.slope = {b2[k] - 2.0 * p.im * q.im, 2.0 * p.im * q.re};
    out.scale = scale[k];
  }
  double value[10], slope[10];
  for (int k = 0; k < reals; ++k) {
    value[k] = a[0];
    slope[k] = 0.0;
    scale[k] = std::fabs(a[0]);
    size[k] = std::fabs(z[real[k]].re);
  }
  for (int i = 1; i <= n; ++i) {
    for (int k = 0; k < reals; ++k) {
      const double x = z[real[k]].re;
      slope[k] = slope[k] * x + value[k];
      value[k] = value[k] * x + a[i];
      scale[k] = scale[k] * size[k] + std::fabs(a[i]);
    }
  }
  for (int k = 0; k < reals; ++k) e[real[k]] = {{value[k], 0.0}, {slope[k], 0.0}, scale[k]};
}

}  // namespace talpore::refinement
