#pragma once
// Turns grids into terminal bytes: a pure function, so what reaches the terminal can be
// tested byte for byte.
#include <string>

#include "platform/screen_grid.h"

namespace talpore {

// 24-bit colour with the VGA palette, or the 16 ANSI colours for terminals (the Linux
// console) that have only those, whose default palette is the VGA one.
enum class ColourMode { TrueColour, Ansi16 };

// The bytes that change a terminal showing `previous` into one showing `next`: only the
// cells that differ, a colour sequence only where the style changes, then the cursor.
// With no previous grid every cell is drawn.
std::string RenderFrame(const ScreenGrid* previous, const ScreenGrid& next, ColourMode mode);

// The SGR sequence that selects a cell's foreground and background colours.
std::string StyleSequence(int foreground, int background, ColourMode mode);

// Enter: alternate screen, no autowrap, default style. Leave undoes all of it.
std::string EnterTerminalSequence();
std::string LeaveTerminalSequence();

// The notice shown instead of the screen while the terminal is below 80x25.
std::string TooSmallNotice(int columns, int rows);

}  // namespace talpore
