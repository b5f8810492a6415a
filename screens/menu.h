#pragma once
// The menus of every screen: lines from the window's first row, a prompt on a given
// row, a typed integer accepted only when it is one of the offered choices.
#include <span>
#include <string_view>

#include "platform/console.h"
#include "texts/texts.h"

namespace talpore {

// Clears the active window, writes each line with a line end, then `prompt` at column 1
// of `promptRow`.
void DrawMenu(Console& console, std::span<const std::string_view> lines, int promptRow,
              std::string_view prompt);
// Draws the menu with the choice prompt and asks until the typed line is an
// integer from first to last; the menu is left as drawn, with the typed answer.
int AskMenuChoice(Console& console, const Texts& texts, std::span<const std::string_view> lines,
                  int promptRow, int first, int last);
// A menu in screen rows topRow..25 (magenta), its prompt on the last row: asked until
// first..last is typed, then drawn again without the answer, to stay in view while the
// choice runs.
int ChooseFromMenu(Console& console, const Texts& texts, int topRow,
                   std::span<const std::string_view> lines, int first, int last);

}  // namespace talpore
