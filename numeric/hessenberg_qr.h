#pragma once
// Eigenvalues of a small real upper Hessenberg matrix by the Francis double-shift QR.
#include <array>

namespace talpore {

inline constexpr int kLargestMatrix = 10;
using SquareMatrix = std::array<std::array<double, kLargestMatrix>, kLargestMatrix>;

// Similarity by powers of two so that rows and columns have comparable norms.
void BalanceMatrix(SquareMatrix& a, int n);

// Writes the n eigenvalues of the upper Hessenberg matrix a (destroyed) to re, im.
// A complex pair is stored at neighbouring indices with exactly opposite imaginary
// parts, the positive one first. Bounded: an eigenvalue that does not converge in
// its step bound is taken from the diagonal as it stands.
void HessenbergEigenvalues(SquareMatrix& a, int n, double* re, double* im);

}  // namespace talpore
