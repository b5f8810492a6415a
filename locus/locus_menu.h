#pragma once
#include "screens/session.h"

namespace talpore {

// Main-menu choice 6: the direct and inverse root locus, until the sub-menu answer 0.
void RunRootLocus(Session& session);

// The sub-menu and, for a locus, its maximum gain: sets locusKind and, for 1 and 2,
// locusMaxGain; leaves "attendi prego ..." on screen for the sweep.
void ShowLocusMenu(Session& session);

}  // namespace talpore
