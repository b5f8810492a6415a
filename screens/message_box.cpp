/*
 * Paints a message over whatever is on screen, shadow first, and holds until input; nothing
 * underneath is saved, so callers redraw.
 */
#include "screens/message_box.h"

namespace talpore {

void ShowMessageBox(Console& console, const Texts& texts, std::string_view text) {
  console.CursorOff();
  // The shadow: background 8 shows as black, two columns right and one row down.
  console.SetWindow(18, 16, 67, 16);
  console.SetBackground(8);
  console.ClearWindow();
  console.SetWindow(66, 8, 67, 16);
  console.SetBackground(8);
  console.ClearWindow();
  console.SetWindow(16, 7, 65, 15);
  console.SetBackground(4);
  console.SetTextColor(0);
  console.ClearWindow();
  console.MoveCursor(4, 4);
  console.WriteText(text);
  console.MoveCursor(4, 6);
  console.WriteText(texts(TextId::PressEnterToContinue));
  // Input already waiting is dropped and closes the box without reading a line.
  if (console.HasPendingInput()) {
    console.DiscardPendingInput();
  } else {
    console.ReadLine();
  }
  console.CursorOn();
  // Back to the colour RunMainLoop starts with.
  console.SetTextColor(14);
}

}  // namespace talpore
