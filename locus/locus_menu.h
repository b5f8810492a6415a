#pragma once
#include "model/session.h"

namespace talpore {

// Main-menu choice 6: the direct and inverse root locus, until the sub-menu answer 0.
void RunRootLocus(Session& session);

}  // namespace talpore
