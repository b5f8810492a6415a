/*
 * Repaints row 1 and leaves it the active window, so callers set their own next.
 */
#include "screens/title_bar.h"

namespace talpore {

void ShowTitleBar(Console& console, std::string_view title) {
  console.SetWindow(1, 1, 80, 1);
  console.SetBackground(5);
  console.ClearWindow();
  console.WriteText(title);
}

}  // namespace talpore
