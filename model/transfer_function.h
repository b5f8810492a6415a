#pragma once
// A transfer function as plain values, and the working functions derived from G(s) and
// the feedback gain: the open loop G·H and the closed loop G/(1 + K·G).
#include "numeric/types.h"

namespace talpore {

// N(s)/D(s) with entry i of each array the coefficient of s^(degree - i).
struct TransferFunction {
  int numDegree = 0;
  int denDegree = 1;
  CoeffArray num{};
  CoeffArray den{};
};

// G(s) as entered and the gain H of the proportional feedback block.
struct FeedbackLoop {
  TransferFunction plant;
  Real feedbackGain = 1.0;
};

// H·N / D.
TransferFunction OpenLoopFunction(const FeedbackLoop& loop);
// N / (D + H·N).
TransferFunction ClosedLoopFunction(const FeedbackLoop& loop);

// D + K·N aligned at the constant term, the product formed first, then the sum; the
// degree stays denDegree.
CoeffArray ClosedLoopDenominator(const TransferFunction& plant, Real gain);

// True when D + K·N loses its leading coefficient (n = m and D[0] + K·N[0] is zero to
// rounding): the closed loop is then improper and its degree drops by one.
bool IsDegenerateClosedLoop(const TransferFunction& plant, Real gain);

}  // namespace talpore
