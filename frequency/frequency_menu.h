#pragma once
#include "screens/session.h"

namespace talpore {

// Main-menu choices 2 and 3: report, sub-menu, range, table or charts, until 0.
void RunFrequencyResponse(Session& session);
// The sub-menu: leaves 0, 1 or 2 in freqChoice.
void ChooseFrequencyView(Session& session);

}  // namespace talpore
