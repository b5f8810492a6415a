#pragma once
#include "model/session.h"

namespace talpore {

// Main-menu choices 2 and 3: report, sub-menu, range, table or charts, until 0.
void RunFrequencyResponse(Session& session);

}  // namespace talpore
