#pragma once
// A text of several lines written from the cursor, each line after the first at the
// window's left edge.
#include <string_view>

#include "platform/console.h"
#include "texts/texts.h"

namespace talpore {

inline void WriteLines(Console& console, std::string_view text) {
  bool first = true;
  for (std::string_view line : SplitLines(text)) {
    if (!first) console.NewLine();
    console.WriteText(line);
    first = false;
  }
}

}  // namespace talpore
