#pragma once
// The working polynomials of each analysis, derived from the entered ones.
#include "model/system_model.h"
#include "model/transfer_function.h"

namespace talpore {

void SaveEnteredFunction(SystemModel& model);
void DeriveOpenLoop(SystemModel& model);     // num := H*N, den := D
void RestoreNumerator(SystemModel& model);   // num := N
void DeriveClosedLoop(SystemModel& model, Real gain);  // den := D + K*N, aligned at s^0
// True when D + K*N loses its leading coefficient (n = m and D[0] + K*N[0] is zero to
// rounding): the closed loop is then improper and its degree drops by one.
bool IsDegenerateClosedLoop(const SystemModel& model, Real gain);

// The model's functions as plain values: G(s) as entered, and num/den of the analysis
// that is running.
TransferFunction EnteredFunction(const SystemModel& model);
FeedbackLoop EnteredLoop(const SystemModel& model);
TransferFunction WorkingFunction(const SystemModel& model);

}  // namespace talpore
