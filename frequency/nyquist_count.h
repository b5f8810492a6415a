#pragma once
// Closed-loop stability of G/(1 + H·G) from the Nyquist plot of G: Z = N + P.
#include "frequency/axis_crossings.h"
#include "model/transfer_function.h"
#include "numeric/random_source.h"
#include "numeric/readout.h"
#include "numeric/types.h"

namespace talpore {

struct NyquistCount {
  int openLoopRightPoles = 0;  // P: poles of D with positive real part
  // N: clockwise encirclements of -1/H by G(jw) along the contour that runs up the jw axis
  // (passing poles on the axis by small half-circles to their right) and closes at
  // infinity. None when the curve passes through -1/H: the closed loop then has a pole on
  // the axis (or, for deg N = deg D, loses one to infinity) and is not counted.
  Readout encirclements;
  Readout closedLoopRightPoles;  // Z = N + P, none with N
  // From the roots of D + H·N themselves, as a check of the count.
  int rootsRightHalf = 0;
  int rootsOnAxis = 0;
  bool agreesWithRoots = false;
  bool closedLoopStable = false;  // Z = 0
};

// Roots the caller has already found by FindRoots (which gives the same roots in every run),
// so that they are not searched for twice: of D, and of D + H·N as ClosedLoopDenominator
// makes it, and the phase crossings the margins use too. Null for those to be found here.
struct FoundLoopRoots {
  const RootSet* poles = nullptr;
  int poleCount = 0;
  const RootSet* closed = nullptr;
  int closedCount = 0;
  // L(jw)'s polynomials as MakeLoopOnAxis made them for the plant and H, and where L(jw) is
  // real, as FindPhaseCrossingRoots found it in them: both or neither.
  const LoopOnAxis* loopOnAxis = nullptr;
  const PhaseCrossingRoots* phaseCrossings = nullptr;
};

// G = N/D as entered, H the feedback gain (> 0).
NyquistCount CountNyquistEncirclements(const FeedbackLoop& loop, RandomSource& random,
                                       const FoundLoopRoots& found = {});

}  // namespace talpore
