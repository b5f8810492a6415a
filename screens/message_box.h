#pragma once
#include <string_view>

#include "platform/console.h"

namespace talpore {

// The red box with its shadow; returns after Enter.
void ShowMessageBox(Console& console, std::string_view text);

}  // namespace talpore
