#pragma once
#include <string_view>

#include "platform/console.h"
#include "texts/texts.h"

namespace talpore {

// The red box with its shadow; returns after Enter.
void ShowMessageBox(Console& console, const Texts& texts, std::string_view text);

}  // namespace talpore
