#pragma once
// Turns grids into terminal bytes: a pure function, so what reaches the terminal can be
// tested byte for byte.
#include <optional>
#include <string>

#include "platform/screen_grid.h"

#include "texts/texts.h"

namespace talpore {

// 24-bit colour with the VGA palette; the nearest colours of the 256-colour palette for
// terminals that do not announce 24-bit colour; or the 16 ANSI colours for the Linux
// console, whose default palette is the VGA one.
enum class ColourMode { TrueColour, Palette256, Ansi16 };

// The colours a terminal takes, from its TERM and COLORTERM (null when unset); nothing for
// a terminal that cannot draw a full screen at all (TERM=dumb, or no TERM).
std::optional<ColourMode> ColourModeFor(const char* term, const char* colorterm);

// The index (16..255) of the 256-colour palette entry nearest to a VGA colour. The first
// 16 entries are left out: terminals give them colours of their own theme.
int NearestPaletteIndex(int vgaColour);

// The bytes that change a terminal showing `previous` into one showing `next`: only the
// cells that differ, a colour sequence only where the style changes, then the cursor.
// With no previous grid every cell is drawn.
std::string RenderFrame(const ScreenGrid* previous, const ScreenGrid& next, ColourMode mode);

// The SGR sequence that selects a cell's foreground and background colours.
std::string StyleSequence(int foreground, int background, ColourMode mode);

// Enter: alternate screen, no autowrap, default style. Leave undoes all of it.
std::string EnterTerminalSequence();
std::string LeaveTerminalSequence();

// The xterm request to resize the window to 80x25 characters; terminals that do not
// honour it ignore it.
std::string ResizeRequest();

// The notice shown instead of the screen while the terminal is below 80x25: how to get a
// bigger window, and that Ctrl-C ends the program.
std::string TooSmallNotice(int columns, int rows, const Texts& texts = DefaultTexts());

}  // namespace talpore
