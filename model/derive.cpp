#include "model/derive.h"

#include <algorithm>
#include <cmath>

namespace talpore {

void SaveEnteredFunction(SystemModel& model) {
  model.denEntered = model.den;
  model.numEntered = model.num;
}

void DeriveOpenLoop(SystemModel& model) {
  for (int i = 0; i <= 10; ++i) {
    model.num[i] = model.feedbackGain * model.numEntered[i];
    model.den[i] = model.denEntered[i];
  }
}

void RestoreNumerator(SystemModel& model) {
  for (int i = 0; i <= model.numDegree; ++i) model.num[i] = model.numEntered[i];
}

void DeriveClosedLoop(SystemModel& model, Real gain) {
  const int n = model.numDegree;
  const int m = model.denDegree;
  const int d = m - n;
  for (int i = 0; i < d; ++i) model.den[i] = model.denEntered[i];
  for (int i = d; i <= m; ++i) {
    const Real product = gain * model.numEntered[i - d];
    model.den[i] = product + model.denEntered[i];
  }
}

bool IsDegenerateClosedLoop(const SystemModel& model, Real gain) {
  if (model.numDegree != model.denDegree) return false;
  const Real product = gain * model.numEntered[0];
  const Real lead = product + model.denEntered[0];
  // A leading coefficient that is only the rounding left of cancelling terms counts
  // as zero: treating it as real would put a root at about 1e16.
  const Real scale = std::max(std::fabs(product), std::fabs(model.denEntered[0]));
  return std::fabs(lead) <= 1e-12 * scale;
}

}  // namespace talpore
