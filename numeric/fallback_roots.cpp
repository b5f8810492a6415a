// Roots of a0·sⁿ + … + an as the eigenvalues of the companion matrix of the monic polynomial.
#include "numeric/fallback_roots.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "numeric/hessenberg_qr.h"
#include "numeric/quadratic.h"

namespace talpore {

namespace {

// A power of two 2^e above the root bound max |a_i / a0|^(1/i): in t = s / 2^e every
// companion entry is below 1 in magnitude, so none can overflow however the coefficients
// are spread.
int RootScaleExponent(const CoeffArray& work, int n) {
  int exponent = std::numeric_limits<int>::min();
  for (int i = 1; i <= n; ++i) {
    if (work[i] == 0.0) continue;
    const int spread = std::ilogb(work[i]) - std::ilogb(work[0]) + 1;
    exponent = std::max(exponent, spread >= 0 ? (spread + i - 1) / i : -((-spread) / i));
  }
  return exponent == std::numeric_limits<int>::min() ? 0 : exponent;
}

// Entry i of the first row is −a_i / (a0·2^(e·i)), formed with a0 brought near 1 first.
SquareMatrix CompanionMatrix(const CoeffArray& work, int n, int exponent) {
  SquareMatrix a{};
  const int leadExponent = std::ilogb(work[0]);
  const double lead = std::ldexp(work[0], -leadExponent);
  for (int i = 1; i <= n; ++i) {
    a[0][i - 1] = -(std::ldexp(work[i], -leadExponent - exponent * i) / lead);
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
