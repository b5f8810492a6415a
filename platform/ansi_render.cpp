/*
 * Builds the escape sequences that draw a text screen, as strings for the caller to send.
 * RenderFrame goes over the cells row by row, tracks the cursor position and style its own output
 * leaves behind, and emits a move or a style only when these do not fit the next cell.
 * StyleSequence gets both colours through ColourParameters, which picks one of three encodings by
 * mode. Nothing is kept between calls, so `previous` has to match what the terminal really shows;
 * once EnterTerminalSequence or TooSmallNotice has cleared it, a null `previous` is needed.
 */
#include "platform/ansi_render.h"

#include <algorithm>
#include <array>
#include <sstream>
#include <vector>

#include "platform/terminal_utf8.h"

namespace talpore {
namespace {

struct Rgb {
  int r, g, b;
};

// The 16 colours of the VGA text mode, in its own order (1 is blue, 4 red, 6 brown).
constexpr std::array<Rgb, 16> kVgaPalette = {{{0x00, 0x00, 0x00},
                                              {0x00, 0x00, 0xAA},
                                              {0x00, 0xAA, 0x00},
                                              {0x00, 0xAA, 0xAA},
                                              {0xAA, 0x00, 0x00},
                                              {0xAA, 0x00, 0xAA},
                                              {0xAA, 0x55, 0x00},
                                              {0xAA, 0xAA, 0xAA},
                                              {0x55, 0x55, 0x55},
                                              {0x55, 0x55, 0xFF},
                                              {0x55, 0xFF, 0x55},
                                              {0x55, 0xFF, 0xFF},
                                              {0xFF, 0x55, 0x55},
                                              {0xFF, 0x55, 0xFF},
                                              {0xFF, 0xFF, 0x55},
                                              {0xFF, 0xFF, 0xFF}}};

// ANSI numbers its colours red-first (1 red, 4 blue): VGA index -> ANSI index.
constexpr std::array<int, 8> kVgaToAnsi = {0, 4, 2, 6, 1, 5, 3, 7};

std::string MoveTo(int x, int y) {
  return "\x1b[" + std::to_string(y) + ";" + std::to_string(x) + "H";
}

// The 256-colour palette from 16 on: a 6x6x6 cube with these levels, then 24 greys
// 8, 18, ..., 238.
constexpr std::array<int, 6> kCubeLevels = {0, 95, 135, 175, 215, 255};

Rgb PaletteColour(int index) {
  if (index >= 232) {
    const int grey = 8 + 10 * (index - 232);
    return {grey, grey, grey};
  }
  // Undoes 16 + 36 * red + 6 * green + blue: index 137 leaves 121 = 3 * 36 + 2 * 6 + 1, hence the
  // levels 175, 135, 95. An index below 16 would read outside the array.
  const int cube = index - 16;
  return {kCubeLevels[cube / 36], kCubeLevels[cube / 6 % 6], kCubeLevels[cube % 6]};
}

int SquaredDistance(Rgb a, Rgb b) {
  return (a.r - b.r) * (a.r - b.r) + (a.g - b.g) * (a.g - b.g) + (a.b - b.b) * (a.b - b.b);
}

std::string ColourParameters(int colour, bool foreground, ColourMode mode) {
  if (mode == ColourMode::Ansi16) {
    // Only the foreground has a bright range here: light red, 12, gives 90 + kVgaToAnsi[4] = 91,
    // and a blue background gives 40 + 4 = 44.
    const int base = foreground ? (colour >= 8 ? 90 : 30) : 40;
    return std::to_string(base + kVgaToAnsi[colour & 7]);
  }
  if (mode == ColourMode::Palette256) {
    return std::string(foreground ? "38;5;" : "48;5;") +
           std::to_string(NearestPaletteIndex(colour & 15));
  }
  const Rgb rgb = kVgaPalette[colour & 15];
  return std::string(foreground ? "38;2;" : "48;2;") + std::to_string(rgb.r) + ";" +
         std::to_string(rgb.g) + ";" + std::to_string(rgb.b);
}

bool EqualsIgnoringCase(const char* text, const char* lower) {
  for (; *text != 0 && *lower != 0; ++text, ++lower) {
    const char c = (*text >= 'A' && *text <= 'Z') ? char(*text - 'A' + 'a') : *text;
    if (c != *lower) return false;
  }
  return *text == 0 && *lower == 0;
}

}  // namespace

std::optional<ColourMode> ColourModeFor(const char* term, const char* colorterm) {
  const std::string name = term != nullptr ? term : "";
  if (name.empty() || name == "dumb") return std::nullopt;
  // Tested before COLORTERM, so the Linux console keeps its 16 colours even when COLORTERM
  // announces more.
  if (name == "linux") return ColourMode::Ansi16;
  if (colorterm != nullptr &&
      (EqualsIgnoringCase(colorterm, "truecolor") || EqualsIgnoringCase(colorterm, "24bit"))) {
    return ColourMode::TrueColour;
  }
  return ColourMode::Palette256;
}

int NearestPaletteIndex(int vgaColour) {
  const Rgb target = kVgaPalette[vgaColour & 15];
  int best = 16;
  for (int index = 17; index < 256; ++index) {
    // Strictly nearer, so a tie keeps the lower index. Brown (170, 85, 0) ends at 130, which is
    // (175, 95, 0) at distance 25 + 100 = 125; dark grey (85, 85, 85) ends at 240, the grey 88.
    if (SquaredDistance(PaletteColour(index), target) <
        SquaredDistance(PaletteColour(best), target))
      best = index;
  }
  return best;
}

std::string StyleSequence(int foreground, int background, ColourMode mode) {
  return "\x1b[" + ColourParameters(foreground & 15, true, mode) + ";" +
         ColourParameters(background & 7, false, mode) + "m";
}

std::string RenderFrame(const ScreenGrid* previous, const ScreenGrid& next, ColourMode mode) {
  std::string out;
  int knownX = 0, knownY = 0;  // where the terminal's cursor is; 0 when not known
  int styleFg = -1, styleBg = -1;
  for (int y = 1; y <= ScreenGrid::kRows; ++y) {
    for (int x = 1; x <= ScreenGrid::kColumns; ++x) {
      const Cell cell = next.at(x, y);
      // A skipped cell leaves the known cursor position behind: with ASCII changes at columns 5, 6
      // and 9 of a row, a move precedes 5 and 9 but not 6.
      if (previous != nullptr && previous->at(x, y) == cell) continue;
      if (knownX != x || knownY != y) out += MoveTo(x, y);
      if (cell.fg != styleFg || cell.bg != styleBg) {
        out += StyleSequence(cell.fg, cell.bg, mode);
        styleFg = cell.fg;
        styleBg = cell.bg;
      }
      const char32_t shown = Displayable(cell.ch);
      AppendUtf8(out, shown);
      // A terminal may give a non-ASCII character two columns, and the last column
      // leaves the cursor in its pending-wrap state: position the next cell explicitly.
      const bool predictable = shown < 0x80 && x < ScreenGrid::kColumns;
      knownX = predictable ? x + 1 : 0;
      knownY = predictable ? y : 0;
    }
  }
  const bool cursorMoved =
      previous == nullptr || previous->cursorX != next.cursorX || previous->cursorY != next.cursorY;
  // Drawing cells drags the terminal's cursor along, so any output calls for putting it back even
  // if the grid's cursor stayed. Two equal frames give an empty string.
  if (!out.empty() || cursorMoved) {
    const int cx = std::clamp(next.cursorX, 1, ScreenGrid::kColumns);
    const int cy = std::clamp(next.cursorY, 1, ScreenGrid::kRows);
    out += MoveTo(cx, cy);
  }
  if (previous == nullptr || previous->cursorVisible != next.cursorVisible) {
    out += next.cursorVisible ? "\x1b[?25h" : "\x1b[?25l";
  }
  return out;
}

std::string EnterTerminalSequence() {
  // Alternate screen, autowrap off (so the bottom-right cell cannot scroll), default
  // style, cleared, steady underline cursor.
  return "\x1b[?1049h\x1b[?7l\x1b[0m\x1b[2J\x1b[H\x1b[4 q";
}

// Shows the cursor again because RenderFrame or TooSmallNotice may have hidden it, and leaves the
// alternate screen last, after the other settings are restored.
std::string LeaveTerminalSequence() { return "\x1b[0m\x1b[?25h\x1b[0 q\x1b[?7h\x1b[?1049l"; }

std::string ResizeRequest() { return "\x1b[8;25;80t"; }

std::string TooSmallNotice(int columns, int rows, const Texts& texts) {
  std::istringstream words(
      texts(TextId::WindowTooSmall, {std::to_string(columns), std::to_string(rows)}));
  // Greedy wrap by code points, so the notice reads whole on any width.
  std::vector<std::vector<char32_t>> lines(1);
  for (std::string word; words >> word;) {
    const std::vector<char32_t> w = DecodeUtf8(word);
    std::vector<char32_t>& line = lines.back();
    // The 1 is the joining space: at 10 columns a line of 6 takes a word of 3 (6 + 1 + 3 = 10) but
    // not one of 4. A word wider than the window gets a line of its own and is cut when drawn.
    if (!line.empty() && static_cast<int>(line.size() + 1 + w.size()) > columns) {
      // push_back may move the lines and leave `line` dangling, so the loop goes on without
      // touching it.
      lines.push_back(w);
      continue;
    }
    if (!line.empty()) line.push_back(U' ');
    line.insert(line.end(), w.begin(), w.end());
  }
  std::string out = "\x1b[0m\x1b[2J\x1b[?25l";
  for (int i = 0; i < static_cast<int>(lines.size()) && i < rows; ++i) {
    out += MoveTo(1, i + 1);
    for (int k = 0; k < static_cast<int>(lines[i].size()) && k < columns; ++k) {
      AppendUtf8(out, lines[i][k]);
    }
  }
  return out;
}

}  // namespace talpore
