#pragma once
#include "platform/console.h"

namespace talpore {

// The paged tables' question on row 25: one character, the rest of the line dropped,
// asked again until it is S or N in either case; returns it as typed.
char AskMoreValues(Console& console);

}  // namespace talpore
