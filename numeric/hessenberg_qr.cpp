// Francis double-shift QR: A − (shift pair) deflated at negligible subdiagonal entries.
#include "numeric/hessenberg_qr.h"

#include <cmath>

namespace talpore {

namespace {

constexpr int kStepsPerEigenvalue = 60;
constexpr double kRadix = 2.0;

double SignOf(double magnitude, double sign) {
  return sign >= 0.0 ? std::fabs(magnitude) : -std::fabs(magnitude);
}

// Balances row and column i; returns true when it changed the matrix.
bool BalanceRow(SquareMatrix& a, int n, int i) {
  double column = 0.0;
  double row = 0.0;
  for (int j = 0; j < n; ++j) {
    if (j == i) continue;
    column += std::fabs(a[j][i]);
    row += std::fabs(a[i][j]);
  }
  if (column == 0.0 || row == 0.0 || !std::isfinite(column + row)) return false;
  const double total = column + row;
  double factor = 1.0;
  for (double g = row / kRadix; column < g; column *= kRadix * kRadix) factor *= kRadix;
  for (double g = row * kRadix; column > g; column /= kRadix * kRadix) factor /= kRadix;
  if ((column + row) / factor >= 0.95 * total) return false;
  for (int j = 0; j < n; ++j) a[i][j] /= factor;
  for (int j = 0; j < n; ++j) a[j][i] *= factor;
  return true;
}

double HessenbergNorm(const SquareMatrix& a, int n) {
  double norm = 0.0;
  for (int i = 0; i < n; ++i) {
    for (int j = (i > 0 ? i - 1 : 0); j < n; ++j) norm += std::fabs(a[i][j]);
  }
  return norm;
}

// The lowest row l ≤ last whose subdiagonal entry is negligible (set to zero).
int SplitRow(SquareMatrix& a, int last, double norm) {
  int l = last;
  for (; l >= 1; --l) {
    double s = std::fabs(a[l - 1][l - 1]) + std::fabs(a[l][l]);
    if (s == 0.0) s = norm;
    if (std::fabs(a[l][l - 1]) + s == s) {
      a[l][l - 1] = 0.0;
      break;
    }
  }
  return l;
}

// The two eigenvalues of the trailing 2×2 block at rows last−1, last.
void StoreTrailingPair(const SquareMatrix& a, int last, double shift, double* re, double* im) {
  const double x = a[last][last];
  const double w = a[last][last - 1] * a[last - 1][last];
  const double p = 0.5 * (a[last - 1][last - 1] - x);
  const double q = p * p + w;
  const double z = std::sqrt(std::fabs(q));
  if (q >= 0.0) {
    const double larger = p + SignOf(z, p);
    re[last - 1] = re[last] = x + shift + larger;
    if (larger != 0.0) re[last] = x + shift - w / larger;
    im[last - 1] = im[last] = 0.0;
  } else {
    re[last - 1] = re[last] = x + shift + p;
    im[last - 1] = z;
    im[last] = -z;
  }
}

struct ShiftPair {
  double x, y, w;  // trailing entries (or exceptional values) defining the double shift
};

// First column of the double-shift polynomial from row m; m is the highest row where
// the bulge can start without disturbing the negligible entries above it.
int BulgeStart(const SquareMatrix& a, int l, int last, const ShiftPair& s, double v[3]) {
  int m = last - 2;
  for (; m >= l; --m) {
    const double z = a[m][m];
    const double r = s.x - z;
    const double t = s.y - z;
    double p = (r * t - s.w) / a[m + 1][m] + a[m][m + 1];
    double q = a[m + 1][m + 1] - z - r - t;
    double u = a[m + 2][m + 1];
    const double scale = std::fabs(p) + std::fabs(q) + std::fabs(u);
    v[0] = p / scale;
    v[1] = q / scale;
    v[2] = u / scale;
    if (m == l) break;
    const double off = std::fabs(a[m][m - 1]) * (std::fabs(v[1]) + std::fabs(v[2]));
    const double diag =
        std::fabs(v[0]) * (std::fabs(a[m - 1][m - 1]) + std::fabs(z) + std::fabs(a[m + 1][m + 1]));
    if (off + diag == diag) break;
  }
  return m;
}

// Applies the Householder reflector of step k to rows and columns of the active block.
void ApplyReflector(SquareMatrix& a, int l, int last, int k, double x, double y, double z, double q,
                    double r) {
  for (int j = k; j <= last; ++j) {
    double p = a[k][j] + q * a[k + 1][j];
    if (k != last - 1) {
      p += r * a[k + 2][j];
      a[k + 2][j] -= p * z;
    }
    a[k + 1][j] -= p * y;
    a[k][j] -= p * x;
  }
  const int lastRow = last < k + 3 ? last : k + 3;
  for (int i = l; i <= lastRow; ++i) {
    double p = x * a[i][k] + y * a[i][k + 1];
    if (k != last - 1) {
      p += z * a[i][k + 2];
      a[i][k + 2] -= p * r;
    }
    a[i][k + 1] -= p * q;
    a[i][k] -= p;
  }
}

void DoubleShiftSweep(SquareMatrix& a, int l, int last, const ShiftPair& shift) {
  double v[3] = {0.0, 0.0, 0.0};
  const int m = BulgeStart(a, l, last, shift, v);
  for (int i = m + 2; i <= last; ++i) {
    a[i][i - 2] = 0.0;
    if (i != m + 2) a[i][i - 3] = 0.0;
  }
  double p = v[0], q = v[1], r = v[2], scale = 1.0;
  for (int k = m; k <= last - 1; ++k) {
    if (k != m) {
      p = a[k][k - 1];
      q = a[k + 1][k - 1];
      r = k != last - 1 ? a[k + 2][k - 1] : 0.0;
      scale = std::fabs(p) + std::fabs(q) + std::fabs(r);
      if (scale == 0.0) continue;
      p /= scale;
      q /= scale;
      r /= scale;
    }
    const double s = SignOf(std::sqrt(p * p + q * q + r * r), p);
    if (s == 0.0) continue;
    if (k == m) {
      if (l != m) a[k][k - 1] = -a[k][k - 1];
    } else {
      a[k][k - 1] = -s * scale;
    }
    p += s;
    ApplyReflector(a, l, last, k, p / s, q / s, r / s, q / p, r / p);
  }
}

}  // namespace

void BalanceMatrix(SquareMatrix& a, int n) {
  constexpr int kBalancingPasses = 100;
  for (int pass = 0; pass < kBalancingPasses; ++pass) {
    bool changed = false;
    for (int i = 0; i < n; ++i) changed = BalanceRow(a, n, i) || changed;
    if (!changed) break;
  }
}

void HessenbergEigenvalues(SquareMatrix& a, int n, double* re, double* im) {
  const double norm = HessenbergNorm(a, n);
  double shift = 0.0;  // exceptional shifts accumulated into the matrix
  int last = n - 1;
  int steps = 0;
  while (last >= 0) {
    const int l = SplitRow(a, last, norm);
    if (l == last || steps >= kStepsPerEigenvalue) {  // one real eigenvalue splits off
      re[last] = a[last][last] + shift;
      im[last] = 0.0;
      --last;
      steps = 0;
    } else if (l == last - 1) {
      StoreTrailingPair(a, last, shift, re, im);
      last -= 2;
      steps = 0;
    } else {
      ShiftPair pair{a[last][last], a[last - 1][last - 1], a[last][last - 1] * a[last - 1][last]};
      if (steps > 0 && steps % 10 == 0) {  // break a stalled cycle with an ad hoc shift
        shift += pair.x;
        for (int i = 0; i <= last; ++i) a[i][i] -= pair.x;
        const double s = std::fabs(a[last][last - 1]) + std::fabs(a[last - 1][last - 2]);
        pair = {0.75 * s, 0.75 * s, -0.4375 * s * s};
      }
      ++steps;
      DoubleShiftSweep(a, l, last, pair);
    }
  }
}

}  // namespace talpore
