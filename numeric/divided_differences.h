#pragma once
// Divided differences f[z_0..z_j] over points that may lie arbitrarily close together or
// coincide, computed without dividing by their differences: as the first row of f(J),
// J the bidiagonal matrix with the points on its diagonal and ones above it. This is how
// the terms of nearly equal poles are summed without the cancellation of their huge
// partial-fraction coefficients.
#include <array>
#include <complex>

namespace talpore {

inline constexpr int kMostDividedPoints = 10;

using DividedComplex = std::complex<double>;
using DividedPoints = std::array<DividedComplex, kMostDividedPoints>;
// row[j] = f[z_0..z_j]
using DividedRow = std::array<DividedComplex, kMostDividedPoints>;
// table[i][j] = f[z_i..z_j] for i ≤ j
using DividedTable = std::array<DividedRow, kMostDividedPoints>;

// p[z_0..z_j] of the polynomial with coefficients c[0..degree] (highest power first),
// by Horner's rule on J.
DividedRow PolynomialDividedDifferences(const double* coefficients, int degree,
                                        const DividedPoints& z, int count);

// From the divided differences of f, those of f(z)/(z − q), for q apart from every point.
void DivideByLinearFactor(DividedRow& row, const DividedPoints& z, int count, DividedComplex q);

// e^(t·z)[z_i..z_j] for every i ≤ j: e^(c·t)·t^(j−i)·exp[w_i..w_j], w = t·(z − c) about
// the points' mean c, exp(W) by a Taylor series of W/2^s and s squarings. Exact for
// repeated points (the derivatives over k!), accurate to rounding for any spread.
DividedTable ExponentialDividedDifferences(const DividedPoints& z, int count, double t);

}  // namespace talpore
