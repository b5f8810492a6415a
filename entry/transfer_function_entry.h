#pragma once
// The entry of G(s) and H, and the display of what was entered.
#include "screens/session.h"

namespace talpore {

// Clears the working polynomials and the tables a new entry starts from.
void ClearAnalysisTables(SystemModel& model);
void EnterTransferFunction(Session& session);
void ShowTransferFunction(Console& console, const Texts& texts, int numDegree, int denDegree,
                          const CoeffArray& numerator, const CoeffArray& denominator,
                          Real feedbackGain);

}  // namespace talpore
