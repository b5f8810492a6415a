#pragma once
// Independent reference for root tests: LAPACK's general eigenvalue solver on the
// companion matrix, and polynomial helpers in std::complex.
#include <algorithm>
#include <complex>
#include <cstddef>
#include <vector>

#include "numeric/types.h"

extern "C" void dgeev_(const char* jobvl, const char* jobvr, const int* n, double* a,
                       const int* lda, double* wr, double* wi, double* vl, const int* ldvl,
                       double* vr, const int* ldvr, double* work, const int* lwork, int* info,
                       std::size_t jobvlLength, std::size_t jobvrLength);

namespace talpore::testing {

using Cplx = std::complex<double>;

// Eigenvalues of the n×n matrix given row by row.
inline std::vector<Cplx> ReferenceEigenvalues(const std::vector<double>& rowMajor, int n) {
  std::vector<double> a(n * n), wr(n), wi(n), work(8 * n + 16);
  for (int i = 0; i < n; ++i)
    for (int j = 0; j < n; ++j) a[j * n + i] = rowMajor[i * n + j];  // column major
  const int lwork = static_cast<int>(work.size());
  const int one = 1;
  int info = 0;
  double unused = 0.0;
  dgeev_("N", "N", &n, a.data(), &n, wr.data(), wi.data(), &unused, &one, &unused, &one,
         work.data(), &lwork, &info, 1, 1);
  std::vector<Cplx> values;
  for (int i = 0; i < n; ++i) values.emplace_back(wr[i], wi[i]);
  return values;
}

// Roots of coefficients[0..n] (highest power first) from the companion matrix.
inline std::vector<Cplx> ReferenceRoots(const talpore::CoeffArray& coefficients, int n) {
  std::vector<double> companion(n * n, 0.0);
  for (int j = 0; j < n; ++j) companion[j] = -coefficients[j + 1] / coefficients[0];
  for (int i = 1; i < n; ++i) companion[i * n + i - 1] = 1.0;
  return ReferenceEigenvalues(companion, n);
}

// Coefficients (highest power first) of lead·Π(s − r).
inline std::vector<Cplx> PolynomialFromRoots(double lead, const std::vector<Cplx>& roots) {
  std::vector<Cplx> p{lead};
  for (const Cplx& r : roots) {
    std::vector<Cplx> next(p.size() + 1, 0.0);
    for (std::size_t i = 0; i < p.size(); ++i) {
      next[i] += p[i];
      next[i + 1] -= r * p[i];
    }
    p = next;
  }
  return p;
}

inline std::vector<Cplx> StoredRoots(const talpore::RootSet& roots, int count) {
  std::vector<Cplx> values;
  for (int i = 1; i <= count; ++i) values.emplace_back(roots.re[i], roots.im[i]);
  return values;
}

// Largest distance from a reference root to the nearest computed one, relative to
// max(1, |reference|).
inline double WorstRelativeError(const std::vector<Cplx>& computed,
                                 const std::vector<Cplx>& reference) {
  double worst = 0.0;
  for (const Cplx& r : reference) {
    double nearest = 1e300;
    for (const Cplx& c : computed) nearest = std::min(nearest, std::abs(c - r));
    worst = std::max(worst, nearest / std::max(1.0, std::abs(r)));
  }
  return worst;
}

}  // namespace talpore::testing
