// Roots of a0·sⁿ + … + an as the eigenvalues of the companion matrix of the monic polynomial.
#include "numeric/fallback_roots.h"

#include <algorithm>
#include <cmath>

#include "numeric/hessenberg_qr.h"
#include "numeric/quadratic.h"

namespace talpore {

namespace {

// A power of two near the geometric mean of the root magnitudes, |an / a0|^(1/n), so the
// substituted polynomial in t = s / 2^e has roots near 1 and no overflow when made monic.
int RootScaleExponent(const CoeffArray& work, int n) {
  if (work[n] == 0.0) return 0;
  return (std::ilogb(work[n]) - std::ilogb(work[0])) / n;
}

SquareMatrix CompanionMatrix(const CoeffArray& work, int n, int exponent) {
  SquareMatrix a{};
  for (int i = 1; i <= n; ++i) {
    const double scaled = std::ldexp(work[i], -exponent * i);
    a[0][i - 1] = -(scaled / work[0]);
  }
  for (int i = 1; i < n; ++i) a[i][i - 1] = 1.0;
  return a;
}

struct Eigenvalue {
  double re, im;  // im ≥ 0: a pair is kept as its member with the positive imaginary part
};

bool ComesFirst(const Eigenvalue& p, const Eigenvalue& q) {
  return p.re != q.re ? p.re > q.re : p.im > q.im;
}

// Insertion sort: at most ten values.
void SortValues(Eigenvalue* values, int count) {
  for (int i = 1; i < count; ++i) {
    const Eigenvalue value = values[i];
    int j = i;
    for (; j > 0 && ComesFirst(value, values[j - 1]); --j) values[j] = values[j - 1];
    values[j] = value;
  }
}

// Pairs first (positive imaginary member first, exact conjugates), then reals, largest first.
void StoreOrdered(const double* re, const double* im, int n, int exponent, RootSet& roots,
                  int index) {
  Eigenvalue pairs[kLargestMatrix];
  Eigenvalue reals[kLargestMatrix];
  int pairCount = 0, realCount = 0;
  for (int i = 0; i < n; ++i) {
    const Eigenvalue value{SaturatedRoot(std::ldexp(re[i], exponent)),
                           SaturatedRoot(std::ldexp(std::fabs(im[i]), exponent))};
    const bool paired = im[i] != 0.0 && i + 1 < n && im[i + 1] == -im[i] && value.im != 0.0;
    if (paired) {
      pairs[pairCount++] = value;
      ++i;
    } else {
      reals[realCount++] = {value.re, 0.0};
    }
  }
  SortValues(pairs, pairCount);
  SortValues(reals, realCount);
  for (int k = 0; k < pairCount; ++k, index += 2) {
    roots.re[index] = roots.re[index + 1] = pairs[k].re;
    roots.im[index] = pairs[k].im;
    roots.im[index + 1] = -pairs[k].im;
  }
  for (int k = 0; k < realCount; ++k, ++index) {
    roots.re[index] = reals[k].re;
    roots.im[index] = 0.0;
  }
}

}  // namespace

void StoreCompanionRoots(const CoeffArray& work, int n, RootSet& roots, int index) {
  n = std::clamp(n, 0, kLargestMatrix);
  if (n == 0) return;
  const int exponent = RootScaleExponent(work, n);
  SquareMatrix a = CompanionMatrix(work, n, exponent);
  BalanceMatrix(a, n);
  double re[kLargestMatrix];
  double im[kLargestMatrix];
  HessenbergEigenvalues(a, n, re, im);
  StoreOrdered(re, im, n, exponent, roots, index);
}

}  // namespace talpore
