#pragma once
// Shared value types of the whole program: polynomials and their roots.
#include <array>

namespace talpore {

using Real = double;

// Index 0 holds the coefficient of the highest power: entry i of a polynomial of
// degree n is the coefficient of s^(n-i). Only indices 0..n belong to the polynomial.
using CoeffArray = std::array<Real, 11>;

// Roots of a polynomial of degree n at indices 1..n; a complex pair takes two
// neighbouring indices, the member with the positive imaginary part first.
struct RootSet {
  std::array<Real, 11> re{};
  std::array<Real, 11> im{};
};

}  // namespace talpore
