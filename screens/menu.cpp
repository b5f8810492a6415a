/*
 * Paints a menu into the active window and repeats the question until the typed line parses as a
 * whole number in range; a rejected line brings a full redraw, which wipes it.
 */
#include "screens/menu.h"

#include "screens/convert.h"

namespace talpore {

void DrawMenu(Console& console, std::span<const std::string_view> lines, int promptRow,
              std::string_view prompt) {
  console.ClearWindow();
  for (std::string_view line : lines) {
    console.WriteText(line);
    console.NewLine();
  }
  console.MoveCursor(1, promptRow);
  console.WriteText(prompt);
}

int AskMenuChoice(Console& console, const Texts& texts, std::span<const std::string_view> lines,
                  int promptRow, int first, int last) {
  for (;;) {
    DrawMenu(console, lines, promptRow, texts(TextId::ChoicePrompt));
    const auto choice = ParseInteger(console.ReadLine());
    // Compared as long before narrowing, so a huge number cannot wrap into range.
    if (choice && *choice >= first && *choice <= last) return static_cast<int>(*choice);
  }
}

int ChooseFromMenu(Console& console, const Texts& texts, int topRow,
                   std::span<const std::string_view> lines, int first, int last) {
  console.SetWindow(1, topRow, 80, 25);
  console.SetBackground(5);
  // Rows count from the window's top: topRow 18 gives prompt row 8, which is screen row 25.
  const int promptRow = 25 - topRow + 1;
  const int choice = AskMenuChoice(console, texts, lines, promptRow, first, last);
  DrawMenu(console, lines, promptRow, texts(TextId::ChoicePrompt));
  return choice;
}

}  // namespace talpore
