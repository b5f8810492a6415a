// f[z_0..z_j] = (f(J))_(0,j), J = diag(z) + superdiagonal of ones (an Opitz matrix).
#include "numeric/divided_differences.h"

#include <algorithm>
#include <cmath>

#include "numeric/portable_math.h"

namespace talpore {

namespace {

// Terms of the Taylor series of exp(A) for ‖A‖ ≤ 1/2: the next term is below 1e-22 of
// the sum, also for the entries far above the diagonal, which start at A^(j−i).
constexpr int kTaylorTerms = 24;
constexpr double kLargestScaledNorm = 0.5;
// s at most this: the spread times t of any points the time response meets is far below
// 2^60.
constexpr int kMostSquarings = 60;

// C = A·B for upper triangular A and B of size count.
DividedTable Product(const DividedTable& a, const DividedTable& b, int count) {
  DividedTable c{};
  for (int i = 0; i < count; ++i) {
    for (int j = i; j < count; ++j) {
      DividedComplex sum = 0.0;
      for (int l = i; l <= j; ++l) sum += a[i][l] * b[l][j];
      c[i][j] = sum;
    }
  }
  return c;
}

}  // namespace

DividedRow PolynomialDividedDifferences(const double* coefficients, int degree,
                                        const DividedPoints& z, int count) {
  DividedRow row{};
  row[0] = coefficients[0];
  for (int i = 1; i <= degree; ++i) {
    // row := row·J + c_i·e_0
    for (int j = count - 1; j >= 1; --j) row[j] = row[j] * z[j] + row[j - 1];
    row[0] = row[0] * z[0] + coefficients[i];
  }
  return row;
}

void DivideByLinearFactor(DividedRow& row, const DividedPoints& z, int count, DividedComplex q) {
  // Solves x·(J − q·I) = row, one entry after the other.
  DividedComplex previous = 0.0;
  for (int j = 0; j < count; ++j) {
    row[j] = portable::Divide(row[j] - previous, z[j] - q);
    previous = row[j];
  }
}

DividedTable ExponentialDividedDifferences(const DividedPoints& z, int count, double t) {
  DividedComplex centre = 0.0;
  for (int i = 0; i < count; ++i) centre += z[i] / static_cast<double>(count);
  double spread = 0.0;
  for (int i = 0; i < count; ++i) spread = std::max(spread, portable::Abs(t * (z[i] - centre)));
  int squarings = 0;
  double scale = 1.0;
  while ((spread + 1.0) * scale > kLargestScaledNorm && squarings < kMostSquarings) {
    scale *= 0.5;
    ++squarings;
  }
  DividedTable a{};  // the scaled W
  for (int i = 0; i < count; ++i) {
    a[i][i] = t * (z[i] - centre) * scale;
    if (i + 1 < count) a[i][i + 1] = scale;
  }
  // exp(A) = I + A·(I + A/2·(I + A/3·(…))), by Horner's rule.
  DividedTable e{};
  for (int i = 0; i < count; ++i) e[i][i] = 1.0;
  for (int n = kTaylorTerms; n >= 1; --n) {
    e = Product(a, e, count);
    for (int i = 0; i < count; ++i) {
      for (int j = i; j < count; ++j) e[i][j] /= static_cast<double>(n);
      e[i][i] += 1.0;
    }
  }
  for (int s = 0; s < squarings; ++s) e = Product(e, e, count);
  // Back from w to z: e^(c·t) and t^(j−i).
  const DividedComplex shift = portable::Exp(centre * t);
  for (int i = 0; i < count; ++i) {
    double power = 1.0;
    for (int j = i; j < count; ++j) {
      e[i][j] *= shift * power;
      power *= t;
    }
  }
  return e;
}

}  // namespace talpore
