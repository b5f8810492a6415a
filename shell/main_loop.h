#pragma once
#include "screens/session.h"

namespace talpore {

// Start-up, banner, introduction, the main menu until 0, the exit screen. Returns the
// program's exit code (0).
int RunMainLoop(Session& session);

}  // namespace talpore
