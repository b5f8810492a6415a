#pragma once
// Real roots of a real polynomial p(x) = c[0] + c[1]·x + ... + c[d]·x^d inside an interval.
#include <array>

#include "numeric/types.h"

namespace talpore {

// Coefficients lowest power first (unlike CoeffArray): the read-outs build these
// polynomials in x = w^2 by sums and products, where this order is the natural one. Every
// function here leaves the coefficients past the degree 0, and DerivativeOf relies on it.
inline constexpr int kLargestPowerDegree = 15;
struct PowerPolynomial {
  int degree = 0;
  std::array<double, kLargestPowerDegree + 1> c{};
};

// The polynomial x itself.
inline PowerPolynomial PowerX() {
  PowerPolynomial x;
  x.degree = 1;
  x.c[1] = 1.0;
  return x;
}

double EvaluatePower(const PowerPolynomial& p, double x);
PowerPolynomial DerivativeOf(const PowerPolynomial& p);
PowerPolynomial Add(const PowerPolynomial& a, const PowerPolynomial& b, double bScale = 1.0);
PowerPolynomial Multiply(const PowerPolynomial& a, const PowerPolynomial& b);
// x·p, as Multiply(PowerX(), p) gives it for finite coefficients, without the products.
PowerPolynomial TimesX(const PowerPolynomial& p);
// Leading coefficients that are zero are dropped.
PowerPolynomial Trimmed(const PowerPolynomial& p);
// `size` holds, for each coefficient of p, the sum of the sizes of the terms that made it
// (Magnitudes of the factors, multiplied and added alike). A leading coefficient that is
// only their rounding is a cancellation, and is dropped.
PowerPolynomial Trimmed(const PowerPolynomial& p, const PowerPolynomial& size);
// False when a coefficient overflowed (or came from a non-finite input).
bool IsFinitePolynomial(const PowerPolynomial& p);
// True when every coefficient is only the rounding of the terms that made it.
bool IsZeroPolynomial(const PowerPolynomial& p, const PowerPolynomial& size);

// A real polynomial a(s) on the imaginary axis: a(jw) = even(x) + jw·odd(x), x = w^2.
struct AxisParts {
  PowerPolynomial even;
  PowerPolynomial odd;
};
// `coefficients` in the CoeffArray layout (highest power first), each times `scale`.
AxisParts SplitOnImaginaryAxis(const CoeffArray& coefficients, int degree, double scale = 1.0);
// The same with every coefficient made non-negative: sums of the sizes of the terms.
PowerPolynomial Magnitudes(const PowerPolynomial& p);

// A polynomial and the sums of the sizes of the terms that made each of its coefficients:
// what tells a value from its rounding.
struct SizedPolynomial {
  PowerPolynomial value, size;
};
// |a(jw)|² = even² + x·odd², a polynomial in x = w², with its sizes.
SizedPolynomial SquareOnAxis(const AxisParts& a);
// a·b + sign·c·d (c·d times x where `timesX`), the sizes a.size·b.size + c.size·d.size
// beside it: the bits that Multiply, TimesX and Add give each of the two, in one pass.
SizedPolynomial SumOfProducts(const SizedPolynomial& a, const SizedPolynomial& b,
                              const SizedPolynomial& c, const SizedPolynomial& d, double sign,
                              bool timesX);
// p with the sums of the sizes of its terms, |c[k]|: as the polynomial's own data has them.
SizedPolynomial WithMagnitudes(const PowerPolynomial& p);

// Largest root magnitude (Cauchy's bound), or 0 for a polynomial without roots.
double RootBound(const PowerPolynomial& p);

struct RealRootList {
  int count = 0;
  std::array<double, kLargestPowerDegree> roots{};     // ascending
  std::array<bool, kLargestPowerDegree> signChange{};  // false for a root p only touches
};

// The distinct real roots in the open interval (lo, hi), ascending and to full precision.
// Deterministic: the roots of p' cut the interval into pieces where p is monotone, each
// sign change is narrowed to neighbouring reals (Laguerre's steps kept inside the bracket,
// halving where they stall), and a root of p' where p vanishes to rounding is a root that
// p only touches (a double root). On (0, hi) beyond every root, Descartes' rule of signs
// ends the descent through the derivatives where it allows no positive root or only one.
// On (0, hi) beyond every root of a polynomial of high degree, Descartes' counts on pieces of
// the interval (split at their middles) settle the simple roots first, at a fraction of the
// descent's cost; the descent runs only where they do not settle every root.
// No random start, no iteration that can stray. The zero polynomial has no listed roots.
RealRootList RealRootsBetween(const PowerPolynomial& p, double lo, double hi);
// RealRootsBetween(p, 0, RootBound(p)): every positive root.
RealRootList PositiveRealRoots(const PowerPolynomial& p);

}  // namespace talpore
