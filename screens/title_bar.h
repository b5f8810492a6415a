#pragma once
#include <string_view>

#include "platform/console.h"

namespace talpore {

// Title bar: row 1, magenta, the text from its first column.
void ShowTitleBar(Console& console, std::string_view title);

}  // namespace talpore
