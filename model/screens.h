#pragma once
// The transfer-function entry, its display and the zeros-and-poles report.
#include "model/session.h"

namespace talpore {

void ClearAnalysisTables(SystemModel& model);
void EnterTransferFunction(Session& session);
void ShowTransferFunction(Console& console, int numDegree, int denDegree,
                          const CoeffArray& numerator, const CoeffArray& denominator,
                          Real feedbackGain);
void ShowZerosPolesReport(Console& console, SystemModel& model);
// Title bar: row 1, magenta, the text from its first column.
void ShowTitleBar(Console& console, const std::string& title);

}  // namespace talpore
