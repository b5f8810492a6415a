#pragma once
// Encirclements of -1 by L(jw) = gain·N(jw)/D(jw) over the whole axis, from the points where
// L crosses the real axis left of -1: exact polynomials in x = w², no path to follow.
#include <optional>

#include "model/transfer_function.h"
#include "numeric/real_roots.h"

namespace talpore {

// gain·N and D on s = jw, x = w², and the polynomials in x that the read-outs of L(jw) share,
// each with the sizes of its terms: N·conj D = real(x) + jw·imaginary(x), |gN|², |D|² and
// |D + gN|². Built once per loop.
struct LoopOnAxis {
  AxisParts n, d;
  SizedPolynomial real, imaginary, numSquare, denSquare, closedSquare;
};
LoopOnAxis MakeLoopOnAxis(const TransferFunction& plant, double gain);

// Im(N·conj D) = w·I(x) on s = jw, x = w², with gain·N: L(jw) is real where I is 0. I is
// trimmed of the coefficients that are only rounding, and `size` holds the sizes of the
// terms that made each coefficient. Not `known` where I is 0 to rounding (L real on the
// whole axis) or beyond the range of a real; `roots` are then none.
struct PhaseCrossingRoots {
  bool known = false;
  PowerPolynomial imaginary, size;
  RealRootList roots;  // on x > 0
};

// Found once, for the margins and the count alike.
PhaseCrossingRoots FindPhaseCrossingRoots(const TransferFunction& plant, double gain);
PhaseCrossingRoots FindPhaseCrossingRoots(const LoopOnAxis& loop);

// Clockwise encirclements of -1 by L as w runs over the whole axis, for a D without roots
// on it and deg N <= deg D. Nullopt where the crossings alone do not settle the count: L
// real on the whole axis, a crossing at -1 itself (to rounding) or one that only touches the
// real axis left of -1, L(0) or L(j∞) at -1 or where the direction it crosses in is not
// known, or polynomials beyond the range of a real.
std::optional<int> CountCrossingEncirclements(const TransferFunction& plant, double gain);
// The same from the loop's polynomials and the crossings FindPhaseCrossingRoots found in them.
std::optional<int> CountCrossingEncirclements(const TransferFunction& plant, double gain,
                                              const LoopOnAxis& loop,
                                              const PhaseCrossingRoots& crossings);

}  // namespace talpore
