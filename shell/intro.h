#pragma once
#include "platform/console.h"

namespace talpore {

void ShowBanner(Console& console);
void ShowIntro(Console& console);

}  // namespace talpore
