#include "model/transfer_function.h"

#include <algorithm>
#include <cmath>

namespace talpore {

TransferFunction OpenLoopFunction(const FeedbackLoop& loop) {
  TransferFunction open = loop.plant;
  for (int i = 0; i <= 10; ++i) open.num[i] = loop.feedbackGain * loop.plant.num[i];
  return open;
}

TransferFunction ClosedLoopFunction(const FeedbackLoop& loop) {
  TransferFunction closed = loop.plant;
  closed.den = ClosedLoopDenominator(loop.plant, loop.feedbackGain);
  return closed;
}

CoeffArray ClosedLoopDenominator(const TransferFunction& plant, Real gain) {
  const int n = plant.numDegree;
  const int m = plant.denDegree;
  const int d = m - n;
  CoeffArray den = plant.den;
  for (int i = d; i <= m; ++i) {
    const Real product = gain * plant.num[i - d];
    den[i] = product + plant.den[i];
  }
  return den;
}

bool IsDegenerateClosedLoop(const TransferFunction& plant, Real gain) {
  if (plant.numDegree != plant.denDegree) return false;
  const Real product = gain * plant.num[0];
  const Real lead = product + plant.den[0];
  // A leading coefficient that is only the rounding left of cancelling terms counts
  // as zero: treating it as real would put a root at about 1e16.
  const Real scale = std::max(std::fabs(product), std::fabs(plant.den[0]));
  return std::fabs(lead) <= 1e-12 * scale;
}

}  // namespace talpore
