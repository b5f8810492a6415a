// What reaches the terminal: only changed cells, colours only where the style changes,
// the VGA colours in either colour mode, and the notice of a too-small terminal.
#include <gtest/gtest.h>

#include <optional>
#include <random>
#include <string>

#include "platform/ansi_render.h"
#include "platform/terminal_utf8.h"

namespace talpore {
namespace {

// Foreground 14 on background 5 in 24-bit form: 38;2 introduces the foreground triple, 48;2 the
// background one. Written out as bytes so that the tests below don't take their expectation from
// the renderer itself.
const std::string kYellowOnMagenta = "\x1b[38;2;255;255;85;48;2;170;0;170m";

// A minimal terminal that understands what the renderer emits: cursor position,
// 24-bit SGR colours, cursor visibility and UTF-8 text. It checks the renderer
// against what a terminal would show, independently of how the renderer works.
struct VirtualTerminal {
  ScreenGrid screen;
  // Where the next character lands, counted from 1 as in the terminal's own cursor sequence.
  int x = 1, y = 1;
  int fg = 7, bg = 0;
  // The first eight entries are the only ones allowed as a background, so a bright background
  // fails the test even though its colour is in the table. After a failure it returns 0 and
  // parsing goes on.
  static int VgaIndex(int r, int g, int b, bool foreground) {
    const int palette[16][3] = {{0, 0, 0},     {0, 0, 170},    {0, 170, 0},    {0, 170, 170},
                                {170, 0, 0},   {170, 0, 170},  {170, 85, 0},   {170, 170, 170},
                                {85, 85, 85},  {85, 85, 255},  {85, 255, 85},  {85, 255, 255},
                                {255, 85, 85}, {255, 85, 255}, {255, 255, 85}, {255, 255, 255}};
    for (int i = 0; i < (foreground ? 16 : 8); ++i) {
      if (palette[i][0] == r && palette[i][1] == g && palette[i][2] == b) return i;
    }
    ADD_FAILURE() << "colour not in the palette";
    return 0;
  }
  // Decodes the whole string to code points first, so that one loop step is one cell even for '─',
  // which takes three bytes. Position, colours and screen stay in the object between calls: a diff
  // is applied to what the earlier frames left, as on a real terminal.
  void Apply(const std::string& bytes) {
    const std::vector<char32_t> text = DecodeUtf8(bytes);
    for (std::size_t i = 0; i < text.size(); ++i) {
      if (text[i] != 0x1B) {
        // x runs on past column 80 without wrapping, so text meant for the next row needs a cursor
        // move of its own.
        screen.set(x++, y,
                   Cell{text[i], static_cast<std::uint8_t>(fg), static_cast<std::uint8_t>(bg)});
        continue;
      }
      ASSERT_EQ(text[++i], U'[');
      // A control sequence ends at its first byte from 0x40 to 0x7E; what comes before is
      // parameters. "\x1b[3;5H" leaves "3;5" in params and text[i] at 'H'.
      std::string params;
      while (text[++i] < 0x40 || text[i] > 0x7E) params += static_cast<char>(text[i]);
      std::vector<int> n;
      // Splits at the semicolons: for "3;5" the first pass pushes 3 and moves to 2, the second
      // pushes 5 and moves to 4, past the size of 3. With "?25" atoi gives 0, which does no harm
      // because that sequence is matched by its text.
      for (std::size_t at = 0; at <= params.size();) {
        const std::size_t end = std::min(params.find(';', at), params.size());
        n.push_back(std::atoi(params.substr(at, end - at).c_str()));
        at = end + 1;
      }
      if (text[i] == U'H') {
        // The row comes first in the sequence, the opposite of set(x, y).
        y = n[0];
        x = n[1];
      } else if (text[i] == U'm') {
        // Ten numbers are 38;2;r;g;b;48;2;r;g;b, which puts the colours at 2 to 4 and 7 to 9. Both
        // colours must therefore come in one sequence; a lone reset or a single colour fails here.
        ASSERT_EQ(n.size(), 10u) << params;
        fg = VgaIndex(n[2], n[3], n[4], true);
        bg = VgaIndex(n[7], n[8], n[9], false);
      } else if (params == "?25" && (text[i] == U'l' || text[i] == U'h')) {
        screen.cursorVisible = text[i] == U'h';
      } else {
        ADD_FAILURE() << "unexpected sequence " << params << static_cast<char>(text[i]);
      }
    }
    // The grid's cursor is wherever the last character or move left it, so a frame that draws
    // cells must end by moving to the cursor position it wants.
    screen.cursorX = x;
    screen.cursorY = y;
  }
};

int Count(const std::string& haystack, const std::string& needle) {
  int count = 0;
  for (auto at = haystack.find(needle); at != std::string::npos; at = haystack.find(needle, at + 1))
    ++count;
  return count;
}

TEST(RenderFrame, AnUnchangedGridEmitsNothing) {
  ScreenGrid grid;
  grid.set(3, 3, Cell{U'a', 14, 5});
  EXPECT_EQ(RenderFrame(&grid, grid, ColourMode::TrueColour), "");
}

TEST(RenderFrame, AChangedCellEmitsOnlyThatCell) {
  ScreenGrid before;
  ScreenGrid after = before;
  // Drawing X leaves the terminal's cursor at column 6, hence the closing move back to 1,1,
  // although the grid's cursor never changed.
  after.set(5, 3, Cell{U'X', 14, 5});
  EXPECT_EQ(RenderFrame(&before, after, ColourMode::TrueColour),
            "\x1b[3;5H" + kYellowOnMagenta + "X" + "\x1b[1;1H");
}

TEST(RenderFrame, ColourSequencesOnlyWhereTheStyleChanges) {
  ScreenGrid before;
  ScreenGrid after = before;
  for (int x = 10; x <= 14; ++x) after.set(x, 7, Cell{U'a', 14, 5});
  // Overwrites the middle of the five cells, giving "aabaa": one unbroken run of cells in three
  // stretches of style.
  after.set(12, 7, Cell{U'b', 15, 1});
  const std::string out = RenderFrame(&before, after, ColourMode::TrueColour);
  EXPECT_EQ(Count(out, "\x1b[7;10H"), 1);
  // Counting bare letters works because the cells hold only 'a' and 'b', so an 'H' or 'm' can only
  // end a sequence.
  EXPECT_EQ(Count(out, "H"), 2);  // one move to the run of cells, one for the cursor
  EXPECT_EQ(Count(out, "m"), 3);  // yellow on magenta, white on blue, yellow on magenta
  EXPECT_EQ(out, "\x1b[7;10H" + kYellowOnMagenta + "aa" +
                     StyleSequence(15, 1, ColourMode::TrueColour) + "b" + kYellowOnMagenta + "aa" +
                     "\x1b[1;1H");
}

TEST(RenderFrame, CursorMovesAndVisibility) {
  ScreenGrid before;
  ScreenGrid after = before;
  after.cursorX = 26;
  after.cursorY = 25;
  EXPECT_EQ(RenderFrame(&before, after, ColourMode::TrueColour), "\x1b[25;26H");
  // Copied from after, so the position is equal and only the visibility differs: no move may
  // appear in the second output.
  ScreenGrid hidden = after;
  hidden.cursorVisible = false;
  EXPECT_EQ(RenderFrame(&after, hidden, ColourMode::TrueColour), "\x1b[?25l");
}

TEST(RenderFrame, NonAsciiAndTheLastColumnAreFollowedByAnExplicitMove) {
  ScreenGrid before;
  ScreenGrid after = before;
  // Terminals may disagree on the width of such a character, and on where the cursor stands after
  // the last column. So column 2 gets its own move although it adjoins column 1, and so does row
  // 5. The style is sent once, since moves don't change it.
  after.set(1, 2, Cell{U'─', 7, 0});
  after.set(2, 2, Cell{U'─', 7, 0});
  after.set(80, 4, Cell{U'a', 7, 0});
  after.set(1, 5, Cell{U'b', 7, 0});
  const std::string out = RenderFrame(&before, after, ColourMode::TrueColour);
  EXPECT_EQ(out, "\x1b[2;1H" + StyleSequence(7, 0, ColourMode::TrueColour) +
                     "─\x1b[2;2H─\x1b[4;80Ha\x1b[5;1Hb\x1b[1;1H");
}

TEST(RenderFrame, ControlCharactersInCellsShowAsBlanks) {
  ScreenGrid before;
  ScreenGrid after = before;
  after.set(1, 1, Cell{U'\x1b', 14, 1});
  const std::string out = RenderFrame(&before, after, ColourMode::TrueColour);
  EXPECT_EQ(Count(out, "\x1b"), 3);  // move, colour, cursor: no stray escape
}

// Full frames and any sequence of diffs leave the terminal showing exactly the grid.
TEST(RenderFrame, DiffsReproduceTheGridOnATerminal) {
  // A fixed seed, so that a failing frame comes back when the same build is run again.
  std::mt19937 random(7);
  VirtualTerminal terminal;
  ScreenGrid shown;
  // With no previous grid the renderer draws everything, which brings the terminal and shown into
  // step before the first diff.
  terminal.Apply(RenderFrame(nullptr, shown, ColourMode::TrueColour));
  EXPECT_EQ(terminal.screen, shown);
  const char32_t alphabet[] = {U'a', U'Z', U' ', U'─', U'è', U'█', U'≤', U'°'};
  for (int frame = 0; frame < 50; ++frame) {
    ScreenGrid next = shown;
    const int changes = static_cast<int>(random() % 120);
    for (int i = 0; i < changes; ++i) {
      // Backgrounds stop at 7 because VgaIndex accepts no others. A position may be drawn twice in
      // a frame, and then the later cell counts.
      next.set(1 + random() % 80, 1 + random() % 25,
               Cell{alphabet[random() % 8], static_cast<std::uint8_t>(random() % 16),
                    static_cast<std::uint8_t>(random() % 8)});
    }
    next.cursorX = 1 + random() % 80;
    next.cursorY = 1 + random() % 25;
    next.cursorVisible = random() % 2;
    terminal.Apply(RenderFrame(&shown, next, ColourMode::TrueColour));
    // Stops at the first mismatch: the next diff assumes the terminal shows this grid, so later
    // frames would fail only as a consequence.
    ASSERT_EQ(terminal.screen, next) << "frame " << frame;
    shown = next;
  }
}

TEST(StyleSequence, VgaColoursInBothModes) {
  // VGA orders its colours blue-first, ANSI red-first.
  EXPECT_EQ(StyleSequence(14, 1, ColourMode::Ansi16), "\x1b[93;44m");
  // Red and blue swap bits: VGA red is 4 and ANSI red is 1, giving 31, while VGA 6 (binary 110)
  // becomes 3 (011), giving 43.
  EXPECT_EQ(StyleSequence(4, 6, ColourMode::Ansi16), "\x1b[31;43m");
  EXPECT_EQ(StyleSequence(6, 4, ColourMode::Ansi16), "\x1b[33;41m");
  EXPECT_EQ(StyleSequence(0, 5, ColourMode::Ansi16), "\x1b[30;45m");
  // Bright foregrounds start at 90 instead of 30, so 8, the bright form of black, is 90.
  EXPECT_EQ(StyleSequence(8, 3, ColourMode::Ansi16), "\x1b[90;46m");
  EXPECT_EQ(StyleSequence(15, 0, ColourMode::Ansi16), "\x1b[97;40m");
  EXPECT_EQ(StyleSequence(1, 4, ColourMode::TrueColour), "\x1b[38;2;0;0;170;48;2;170;0;0m");
  EXPECT_EQ(StyleSequence(6, 7, ColourMode::TrueColour), "\x1b[38;2;170;85;0;48;2;170;170;170m");
  EXPECT_EQ(StyleSequence(14, 5, ColourMode::TrueColour), kYellowOnMagenta);
}

// Worked out by hand from the palette's definition (cube levels 0, 95, 135, 175, 215,
// 255 at 16 + 36r + 6g + b; greys 8 + 10k at 232 + k): VGA's 0xAA is nearest 175 and
// 0x55 nearest 95, except on the grey axis, where 0x55 and 0xAA have greys 88 and 168.
TEST(NearestPaletteIndex, EachVgaColourHasItsNearestEntry) {
  // For example 6 is (170, 85, 0), nearest to levels 175, 95 and 0: 16 + 36·3 + 6·1 = 130. Colour
  // 8 is grey 85, nearest to 88 at 232 + 8 = 240. Black and white are the cube's corners 16 and
  // 231, not entries 0 and 15, which users can redefine.
  const int expected[16] = {16,  19, 34, 37, 124, 127, 130, 248,
                            240, 63, 83, 87, 203, 207, 227, 231};
  for (int vga = 0; vga < 16; ++vga) EXPECT_EQ(NearestPaletteIndex(vga), expected[vga]) << vga;
  EXPECT_EQ(StyleSequence(14, 5, ColourMode::Palette256), "\x1b[38;5;227;48;5;127m");
}

TEST(ColourModeFor, WhatTheTerminalAnnounces) {
  // The terminal's name decides first: dumb, empty or unset gives no mode whatever colorterm says,
  // and linux stays at 16 colours. For the other names here colorterm can only raise 256 colours
  // to 24-bit.
  const struct {
    const char* term;
    const char* colorterm;
    std::optional<ColourMode> mode;
  } cases[] = {
      {"xterm-256color", "truecolor", ColourMode::TrueColour},
      {"xterm-256color", "24bit", ColourMode::TrueColour},
      {"tmux-256color", "TrueColor", ColourMode::TrueColour},
      {"xterm-256color", nullptr, ColourMode::Palette256},
      {"xterm-256color", "", ColourMode::Palette256},
      {"xterm", "yes", ColourMode::Palette256},
      {"xterm", "truecolour", ColourMode::Palette256},  // not a name terminals use
      {"screen", "truecolorx", ColourMode::Palette256},
      {"linux", nullptr, ColourMode::Ansi16},
      {"linux", "truecolor", ColourMode::Ansi16},  // the console's 16 colours are exact
      {"dumb", nullptr, std::nullopt},
      {"dumb", "truecolor", std::nullopt},
      {"", nullptr, std::nullopt},
      {nullptr, "truecolor", std::nullopt},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(ColourModeFor(c.term, c.colorterm), c.mode)
        << (c.term ? c.term : "(unset)") << " " << (c.colorterm ? c.colorterm : "(unset)");
  }
}

TEST(TerminalSequences, LeaveUndoesEnter) {
  const std::string enter = EnterTerminalSequence();
  const std::string leave = LeaveTerminalSequence();
  EXPECT_NE(enter.find("\x1b[?1049h"), std::string::npos);
  EXPECT_NE(leave.find("\x1b[?1049l"), std::string::npos);
  // Shows the cursor, turns line wrapping back on and drops the last colours, which the shell
  // would otherwise inherit.
  EXPECT_NE(leave.find("\x1b[?25h"), std::string::npos);
  EXPECT_NE(leave.find("\x1b[?7h"), std::string::npos);
  EXPECT_NE(leave.find("\x1b[0m"), std::string::npos);
}

TEST(TooSmallNotice, FitsTheTerminalItIsShownOn) {
  for (const auto& [columns, rows] : {std::pair{79, 25}, {40, 10}, {20, 24}, {12, 3}}) {
    const std::string notice = TooSmallNotice(columns, rows);
    EXPECT_NE(notice.find("Finestra"), std::string::npos);
    // Each line starts with a move; no line is wider than the terminal.
    int lines = 0;
    for (std::size_t at = notice.find(";1H"); at != std::string::npos;
         at = notice.find(";1H", at + 1)) {
      // The last line has no escape after it and runs to the end of the string.
      const std::size_t end = std::min(notice.find('\x1b', at), notice.size());
      // Skips the three bytes of ";1H" and counts code points, since '×' is two bytes but one
      // column.
      EXPECT_LE(static_cast<int>(DecodeUtf8(notice.substr(at + 3, end - at - 3)).size()), columns);
      ++lines;
    }
    EXPECT_LE(lines, rows);
  }
  // At 79 columns the sentence fits on one line and can be searched for whole; at 12 it has to be
  // broken, so the loop looks for its first word only.
  EXPECT_NE(TooSmallNotice(79, 25).find("Finestra troppo piccola: servono almeno 80×25 caratteri"),
            std::string::npos);
  EXPECT_NE(TooSmallNotice(79, 25).find("Ctrl-C termina."), std::string::npos);
}

}  // namespace
}  // namespace talpore
