#pragma once
#include "screens/session.h"

namespace talpore {

// Main-menu choices 4 (open loop) and 5 (closed loop), until the sub-menu answer 0.
void RunTimeResponse(Session& session, bool closedLoop);

}  // namespace talpore
