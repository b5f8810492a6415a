/*
 * Derives the working num and den from the entered copies, never from earlier working values, so
 * repeated analyses do not pile up gains. SaveEnteredFunction has to fill those copies before a
 * derivation reads them.
 */
#include "model/derive.h"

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

// Undoes the feedbackGain scaling of DeriveOpenLoop, for entries up to numDegree only.
void RestoreNumerator(SystemModel& model) {
  for (int i = 0; i <= model.numDegree; ++i) model.num[i] = model.numEntered[i];
}

void DeriveClosedLoop(SystemModel& model, Real gain) {
  // Entries above denDegree are not touched.
  const CoeffArray den = ClosedLoopDenominator(EnteredFunction(model), gain);
  // With D = {1, 3, 2}, N = {1} and gain 4, den becomes {1, 3, 6}.
  for (int i = 0; i <= model.denDegree; ++i) model.den[i] = den[i];
}

bool IsDegenerateClosedLoop(const SystemModel& model, Real gain) {
  return IsDegenerateClosedLoop(EnteredFunction(model), gain);
}

TransferFunction EnteredFunction(const SystemModel& model) {
  return {model.numDegree, model.denDegree, model.numEntered, model.denEntered};
}

FeedbackLoop EnteredLoop(const SystemModel& model) {
  return {EnteredFunction(model), model.feedbackGain};
}

TransferFunction WorkingFunction(const SystemModel& model) {
  return {model.numDegree, model.denDegree, model.num, model.den};
}

}  // namespace talpore
