// The console's windows, writing, scrolling, line deletion and typed input.
#include "platform/console.h"

#include <gtest/gtest.h>

#include <random>
#include <string>

namespace talpore {
namespace {

// The characters of screen row y, columns x1..x2, as UTF-8.
std::string RowText(const ScreenGrid& grid, int y, int x1 = 1, int x2 = ScreenGrid::kColumns) {
  std::string out;
  for (int x = x1; x <= x2; ++x) {
    const char32_t c = grid.at(x, y).ch;
    // One byte per cell keeps column x1 + i at index i of the result, whatever the row holds.
    out += c < 0x80 ? static_cast<char>(c) : '#';  // non-ASCII cells are compared by code point
  }
  return out;
}

struct CountingObserver : ConsoleObserver {
  int waits = 0, quietWaits = 0, echoes = 0;
  std::string lastWaitRow;
  void OnWait(const ScreenGrid& grid) override {
    ++waits;
    // Copied during the wait, because the row may scroll away before the test looks at it.
    lastWaitRow = RowText(grid, grid.cursorY);
  }
  void OnEcho(const ScreenGrid&) override { ++echoes; }
  void OnQuietWait(const ScreenGrid&) override { ++quietWaits; }
};

struct ConsoleFixture : ::testing::Test {
  // The default argument lets TEST_F build the fixture without keys; a fixture that needs typed
  // input derives from it and passes its own.
  explicit ConsoleFixture(std::string_view keys = "") : scripted(keys) {}
  // The key source and the observer stand before the console because members are built in the
  // order of declaration and destroyed in reverse: both must exist when the console is given them.
  ScriptedKeys scripted;
  CountingObserver observer;
  Console console{scripted, &observer};
};

TEST_F(ConsoleFixture, TextPastTheRightEdgeContinuesOnTheWindowsNextRow) {
  console.SetWindow(10, 5, 14, 7);
  console.WriteText("abcdefg");
  // Columns 9 and 15 lie just outside the window on either side, so the blanks at both ends show
  // that the text stayed within its five columns.
  EXPECT_EQ(RowText(console.grid(), 5, 9, 15), " abcde ");
  EXPECT_EQ(RowText(console.grid(), 6, 9, 15), " fg    ");
  EXPECT_EQ(console.CursorX(), 3);
  EXPECT_EQ(console.CursorY(), 2);
  // The grid holds the same cursor in screen coordinates: window column 3 is 10 + 3 − 1 = 12 and
  // window row 2 is 5 + 2 − 1 = 6.
  EXPECT_EQ(console.grid().cursorX, 12);
  EXPECT_EQ(console.grid().cursorY, 6);
}

TEST_F(ConsoleFixture, LineEndOnTheLastRowScrollsOnlyTheWindow) {
  console.SetWindow(1, 1, 80, 25);
  console.WriteText("outside above");
  console.MoveCursor(1, 5);
  console.WriteText("outside below");
  console.SetWindow(3, 2, 6, 4);
  // The first two line ends only move the cursor down the three rows. The third comes on the last
  // row, so it scrolls "1" out at the top and leaves the cursor on row 3, now blank.
  for (const char* line : {"1", "2", "3"}) {
    console.WriteText(line);
    console.NewLine();
  }
  EXPECT_EQ(RowText(console.grid(), 2, 3, 6), "2   ");
  EXPECT_EQ(RowText(console.grid(), 3, 3, 6), "3   ");
  EXPECT_EQ(RowText(console.grid(), 4, 3, 6), "    ");
  EXPECT_EQ(console.CursorY(), 3);
  EXPECT_EQ(RowText(console.grid(), 1, 1, 13), "outside above");
  EXPECT_EQ(RowText(console.grid(), 5, 1, 13), "outside below");
}

TEST_F(ConsoleFixture, WrappingOffTheLastRowScrollsToo) {
  console.SetWindow(1, 1, 3, 2);
  // "abc" and "def" fill both rows; the wrap then pushes "abc" out at the top to make room for
  // "g".
  console.WriteText("abcdefg");
  EXPECT_EQ(RowText(console.grid(), 1, 1, 3), "def");
  EXPECT_EQ(RowText(console.grid(), 2, 1, 3), "g  ");
}

TEST_F(ConsoleFixture, ClearWindowUsesTheCurrentColoursAndHomesTheCursor) {
  console.SetWindow(2, 2, 4, 3);
  console.SetTextColor(14);
  console.SetBackground(13);  // only the low three bits: magenta
  console.WriteText("xyz");
  console.ClearWindow();
  EXPECT_EQ(console.grid().at(2, 2), (Cell{U' ', 14, 5}));
  EXPECT_EQ(console.grid().at(4, 3), (Cell{U' ', 14, 5}));
  // The cell just right of the window keeps its default contents.
  EXPECT_EQ(console.grid().at(5, 3), Cell{});
  EXPECT_EQ(console.CursorX(), 1);
  EXPECT_EQ(console.CursorY(), 1);
  console.SetBackground(8);
  EXPECT_EQ(console.Background(), 0);
}

TEST_F(ConsoleFixture, DeleteLineMovesTheRowsBelowUpAndOnTheLastRowOnlyBlanksIt) {
  console.SetWindow(1, 1, 5, 3);
  // Thirteen characters in a window five wide wrap into the rows "aaaaa", "bbbbb" and "ccc".
  console.WriteText("aaaaabbbbbccc");
  console.MoveCursor(2, 1);
  console.DeleteLine();
  EXPECT_EQ(RowText(console.grid(), 1, 1, 5), "bbbbb");
  EXPECT_EQ(RowText(console.grid(), 2, 1, 5), "ccc  ");
  EXPECT_EQ(RowText(console.grid(), 3, 1, 5), "     ");
  EXPECT_EQ(console.CursorX(), 2);  // the cursor stays where it was

  console.ClearWindow();
  console.WriteText("aaaaabbbbbccc");
  console.MoveCursor(1, 3);
  console.DeleteLine();
  EXPECT_EQ(RowText(console.grid(), 1, 1, 5), "aaaaa");
  EXPECT_EQ(RowText(console.grid(), 2, 1, 5), "bbbbb");
  EXPECT_EQ(RowText(console.grid(), 3, 1, 5), "     ");
}

TEST_F(ConsoleFixture, PositionsOutsideTheWindowAreIgnored) {
  console.SetWindow(1, 18, 80, 25);
  // The window has 8 rows and 80 columns, so this position is accepted, while row 9 and columns 81
  // and 0 are not and leave the cursor here.
  console.MoveCursor(3, 2);
  console.MoveCursor(1, 9);
  console.MoveCursor(81, 1);
  console.MoveCursor(0, 1);
  EXPECT_EQ(console.CursorX(), 3);
  EXPECT_EQ(console.CursorY(), 2);
  console.SetWindow(5, 5, 4, 4);    // reversed
  console.SetWindow(1, 1, 81, 25);  // off the screen
  // Screen row 19 is 18 + 2 − 1: the window still starts at row 18, so neither of the two calls
  // above replaced it.
  EXPECT_EQ(console.grid().cursorY, 19);
}

TEST_F(ConsoleFixture, WriteTextPutsOneCodePointInEachCell) {
  console.WriteText("è°─┌█∙δ²≤");
  const char32_t expected[] = {U'è', U'°', U'─', U'┌', U'█', U'∙', U'δ', U'²', U'≤'};
  for (int i = 0; i < 9; ++i) EXPECT_EQ(console.grid().at(1 + i, 1).ch, expected[i]) << i;
  // Nine characters of two or three bytes each moved the cursor by nine cells, not by their bytes.
  EXPECT_EQ(console.CursorX(), 10);
  // The literal is in two pieces because a hex escape takes in every hex digit that follows, and
  // the "a" would become part of it.
  console.WriteText(
      "\xff"
      "a");  // a malformed byte keeps its cell
  EXPECT_EQ(console.grid().at(10, 1).ch, U'\uFFFD');
  EXPECT_EQ(console.grid().at(11, 1).ch, U'a');
}

TEST_F(ConsoleFixture, NumbersGoThroughTheFormatter) {
  console.WriteReal(1.0, 10);
  // The double nearest 2.675 lies slightly below it, so printf would give 2.67, and 0.2 for the
  // 0.25 below. The expected 2.68 and 0.3 round the half up as the number reads in decimal.
  console.WriteReal(2.675, 6, 2);
  console.WriteInteger(-7);
  console.WriteInteger(3, 4);
  console.WriteRealAt(1, 2, 5, 1, 0.25);
  // The fields follow one another without separators: widths 10, 6, 2 for the bare −7, and 4, then
  // five untouched cells.
  EXPECT_EQ(RowText(console.grid(), 1, 1, 27), " 1.000E+00  2.68-7   3     ");
  EXPECT_EQ(RowText(console.grid(), 2, 1, 5), "  0.3");
}

TEST_F(ConsoleFixture, CursorVisibilityReachesTheGrid) {
  console.CursorOff();
  EXPECT_FALSE(console.grid().cursorVisible);
  console.CursorOn();
  EXPECT_TRUE(console.grid().cursorVisible);
}

// The keys go in through the constructor because the console is already built on them when the
// test body starts.
struct TypedInput : ConsoleFixture {
  TypedInput() : ConsoleFixture("12x\b3\n") {}
};

TEST_F(TypedInput, ReadLineEchoesEditsAndMovesToTheNextRow) {
  console.SetWindow(1, 18, 80, 25);
  // Row 8 is the last of this window (screen row 25), so Enter has to scroll.
  console.MoveCursor(1, 8);
  console.WriteText("Comunica la tua scelta : ");
  EXPECT_EQ(console.ReadLine(), "123");
  EXPECT_EQ(observer.waits, 1);
  EXPECT_EQ(observer.lastWaitRow.substr(0, 25), "Comunica la tua scelta : ");
  EXPECT_EQ(observer.echoes, 6);  // four characters, a backspace, Enter
  // Enter on the window's last row scrolled the window: the echoed line moved up.
  EXPECT_EQ(RowText(console.grid(), 24, 1, 30), "Comunica la tua scelta : 123  ");
  EXPECT_EQ(RowText(console.grid(), 25, 1, 5), "     ");
  EXPECT_EQ(console.CursorX(), 1);
  EXPECT_EQ(console.CursorY(), 8);
}

// A line of up to 255 characters is returned as typed; a longer one comes back as kRefusedLine,
// because a shortened number would still read as a valid but different value. The length is judged
// at Enter, so backspaces can bring a line under the limit again: 300 characters less 46 leave
// 254.
TEST(ConsoleInput, ALineOverTheLimitIsRefusedWholeNeverCut) {
  struct Case {
    std::string typed;
    std::string expected;
  };
  const Case cases[] = {
      {std::string(255, '7') + "\n", std::string(255, '7')},
      // Cut at 255 this would read as 1E+254.
      {"1" + std::string(299, '0') + "\n", std::string(Console::kRefusedLine)},
      {std::string(256, '7') + "\n", std::string(Console::kRefusedLine)},
      // Backspace takes back the characters past the limit first, then the kept ones.
      {std::string(300, '7') + std::string(46, '\b') + "\n", std::string(254, '7')},
  };
  for (const Case& c : cases) {
    ScriptedKeys keys(c.typed);
    Console console(keys);
    EXPECT_EQ(console.ReadLine(), c.expected) << c.typed.size();
  }
}

TEST(ConsoleInput, BackspaceAcrossAWrappedRowAndOnAnEmptyLine) {
  // The first two backspaces find an empty line and do nothing. From column 2 of a window three
  // wide, "ab" ends the first row and "cd" goes to the second; three backspaces then remove d, c
  // and b, stepping back over the row break, and Z takes the place of b.
  ScriptedKeys keys("\b\babcd\b\b\bZ\n");
  Console console(keys);
  console.SetWindow(1, 1, 3, 3);
  console.MoveCursor(2, 1);
  EXPECT_EQ(console.ReadLine(), "aZ");
  EXPECT_EQ(RowText(console.grid(), 1, 1, 3), " aZ");
  EXPECT_EQ(RowText(console.grid(), 2, 1, 3), "   ");
}

TEST(ConsoleInput, ControlAndNonAsciiBytesInATypedLine) {
  struct Case {
    std::string typed;
    std::string expected;
  };
  // A character outside ASCII becomes one "?" however many bytes it has, while a control byte
  // still in the line at Enter refuses the whole line. Strings with a zero byte are given their
  // length, since a std::string made from a bare literal would stop at the zero.
  const Case cases[] = {
      {"12è\n", "12?"},  // è still spoils a number
      {"1\t2\n", std::string(Console::kRefusedLine)},
      {std::string("1\0"
                   "2\n",
                   4),
       std::string(Console::kRefusedLine)},
      {std::string("\0\n", 2), std::string(Console::kRefusedLine)},
      {"5\x01\n", std::string(Console::kRefusedLine)},
      // Backspace removes a control byte like any other character.
      {"1\t\b2\n", "12"},
  };
  for (const Case& c : cases) {
    ScriptedKeys keys(c.typed);
    Console console(keys);
    EXPECT_EQ(console.ReadLine(), c.expected);
  }
}

TEST(ConsoleInput, EraseEchoUndoesAWrappedAndScrolledEcho) {
  ScriptedKeys keys(std::string(200, '9') + "\nabc\n");
  Console console(keys);
  console.SetWindow(1, 2, 80, 5);
  console.WriteText("riga uno");
  console.MoveCursor(1, 3);
  console.WriteText("domanda : ");
  // A copy of the grid, taken before the echo changes it. The prompt leaves 70 cells on row 3 of
  // the four-row window, so 200 digits take 70, 80 and 50 cells: the third piece scrolls the
  // window once and Enter scrolls it again, pushing "riga uno" off the top. EraseEcho must bring
  // that text back too.
  ScreenGrid before = console.grid();
  EXPECT_EQ(console.ReadLine(), std::string(200, '9'));
  console.EraseEcho();
  for (int row = 1; row <= 25; ++row) {
    EXPECT_EQ(RowText(console.grid(), row, 1, 80), RowText(before, row, 1, 80)) << row;
  }
  // The cursor is back just after the ten characters of the prompt.
  EXPECT_EQ(console.CursorX(), 11);
  EXPECT_EQ(console.CursorY(), 3);
  // A line that came from pending input echoed nothing: nothing to undo.
  EXPECT_EQ(console.ReadChar(), 'a');
  before = console.grid();
  EXPECT_EQ(console.ReadLine(), "bc");
  console.EraseEcho();
  EXPECT_EQ(RowText(console.grid(), 4, 1, 80), RowText(before, 4, 1, 80));
}

TEST(ConsoleInput, ReadCharGivesTheLineEndAs13Then10AndLeavesTheRestPending) {
  ScriptedKeys keys("sn\nx\n");
  CountingObserver observer;
  Console console(keys, &observer);
  EXPECT_EQ(console.ReadChar(), 's');
  EXPECT_TRUE(console.HasPendingInput());
  EXPECT_EQ(console.ReadChar(), 'n');
  EXPECT_EQ(console.ReadChar(), 13);
  EXPECT_EQ(console.ReadChar(), 10);
  EXPECT_FALSE(console.HasPendingInput());
  EXPECT_EQ(console.ReadChar(), 'x');
  // One wait for each typed line: the first ReadChar took in "sn" with its line end, and the next
  // three calls were served from what was pending.
  EXPECT_EQ(observer.waits, 2);
  // ReadLine returns the pending rest without waiting, including the empty rest.
  EXPECT_EQ(console.ReadLine(), "");
  EXPECT_EQ(observer.waits, 2);
  EXPECT_FALSE(console.HasPendingInput());
}

TEST(ConsoleInput, ReadLineAfterReadCharTookOnlyThe13) {
  ScriptedKeys keys("ab\ncd\n");
  Console console(keys);
  EXPECT_EQ(console.ReadChar(), 'a');
  // ReadLine takes the rest of the line with both characters of its end, so the next call starts
  // cleanly at "cd".
  EXPECT_EQ(console.ReadLine(), "b");
  EXPECT_EQ(console.ReadLine(), "cd");
  ScriptedKeys more("q\nnext\n");
  Console again(more);
  again.ReadChar();
  EXPECT_EQ(again.ReadChar(), 13);
  EXPECT_EQ(again.ReadLine(), "");  // the 10 left of the line end
  EXPECT_EQ(again.ReadLine(), "next");
}

TEST(ConsoleInput, DiscardPendingInputDropsTheRestOfTheLine) {
  ScriptedKeys keys("abc\nd\n");
  Console console(keys);
  console.ReadChar();
  // The line end is dropped together with "bc"; if it stayed pending, the next ReadLine would
  // return an empty line instead of "d".
  console.DiscardPendingInput();
  EXPECT_FALSE(console.HasPendingInput());
  EXPECT_EQ(console.ReadLine(), "d");
}

TEST(ConsoleInput, ReadKeyHasNoEchoAndGives13ForEnter) {
  ScriptedKeys keys("a\n\b");
  CountingObserver observer;
  Console console(keys, &observer);
  EXPECT_EQ(console.ReadKey(), 'a');
  EXPECT_EQ(console.ReadKey(), 13);
  EXPECT_EQ(console.ReadKey(), 8);
  // ReadKey takes single keys and does not wait for Enter, so each call is a wait of its own.
  EXPECT_EQ(observer.waits, 3);
  EXPECT_EQ(observer.echoes, 0);
  EXPECT_EQ(console.grid().at(1, 1).ch, U' ');
}

TEST(ConsoleInput, AQuietWaitIsNotASnapshot) {
  ScriptedKeys keys("\n");
  CountingObserver observer;
  Console console(keys, &observer);
  // Snapshot::None makes the console report the wait through OnQuietWait instead of OnWait, so an
  // observer that records screens in OnWait gets no record of this one.
  console.ReadLine(Snapshot::None);
  EXPECT_EQ(observer.waits, 0);
  EXPECT_EQ(observer.quietWaits, 1);
}

TEST(ConsoleInput, TheEndOfTheKeysEndsEveryKindOfRead) {
  // A source whose first key is already the end, with the flag set that InputEnded passes on as
  // interrupted.
  struct Interrupting : KeySource {
    Key NextKey() override { return Key{KeyKind::End, 0, true}; }
  } interrupting;
  ScriptedKeys partial("12");
  // The keys run out before Enter: the "12" typed so far is not returned as a line, and the
  // exception is thrown instead.
  Console console(partial);
  try {
    console.ReadLine();
    FAIL() << "no InputEnded";
  } catch (const InputEnded& ended) {
    EXPECT_FALSE(ended.interrupted);
  }
  // The end is lasting: later reads on the same console throw as well, whichever kind they are.
  EXPECT_THROW(console.ReadChar(), InputEnded);
  EXPECT_THROW(console.ReadKey(), InputEnded);
  Console signalled(interrupting);
  try {
    signalled.ReadKey();
    FAIL() << "no InputEnded";
  } catch (const InputEnded& ended) {
    EXPECT_TRUE(ended.interrupted);
  }
}

TEST(ConsoleInput, UpperCaseOfAnswers) {
  EXPECT_EQ(Console::UpperCase('s'), 'S');
  EXPECT_EQ(Console::UpperCase('N'), 'N');
  EXPECT_EQ(Console::UpperCase('1'), '1');
  // Only lower-case letters change, so digits and the 13 that stands for Enter can be passed
  // through without a check.
  EXPECT_EQ(Console::UpperCase('\r'), '\r');
}

// Whatever is written or typed in a window, nothing outside it changes.
TEST(ConsoleProperty, NothingOutsideTheWindowChanges) {
  // The fixed seed repeats the same 300 rounds on every run, so a reported round number can be
  // reproduced.
  std::mt19937 random(1234);
  const char* const texts[] = {"abc", "─┌█", "", "a very long line that wraps more than once ok",
                               "\n",  "x\ry"};
  for (int round = 0; round < 300; ++round) {
    std::string typed;
    // The literal has eight characters and index 8 is its closing zero, so zero bytes are typed as
    // well. The two bytes of è are drawn separately, which also gives malformed UTF-8.
    for (int i = 0; i < 40; ++i)
      typed +=
          "ab\b\n\x7f"
          "1\xc3\xa8"[random() % 9];
    ScriptedKeys keys(typed + "\n");
    Console console(keys);
    console.SetTextColor(14);
    console.SetBackground(3);
    // Still on the full screen: every cell becomes a blank in 14 on 3, the state that the final
    // loop expects outside the window.
    console.ClearWindow();
    const int x1 = 1 + random() % 80, y1 = 1 + random() % 25;
    // The modulus is at least 1 and x2 stays within x1 to 80: for x1 = 80 it is 1, which gives a
    // window one column wide. The rows work the same way up to 25.
    const int x2 = x1 + random() % (81 - x1), y2 = y1 + random() % (26 - y1);
    console.SetWindow(x1, y1, x2, y2);
    // A background other than the screen's 3 makes even a stray blank outside the window visible
    // to the comparison.
    console.SetBackground(5);
    for (int op = 0; op < 12; ++op) {
      switch (random() % 6) {
        case 0:
          console.WriteText(texts[random() % 6]);
          break;
        case 1:
          console.NewLine();
          break;
        case 2:
          console.DeleteLine();
          break;
        case 3:
          // Columns 0 to 81 and rows 0 to 26 include positions outside any window, which must
          // leave the cursor where it is.
          console.MoveCursor(random() % 82, random() % 27);
          break;
        case 4:
          // Widths from 0 to 11 include some too narrow for the number, and the text may wrap or
          // scroll in a small window.
          console.WriteReal(-1.5e-7, random() % 12);
          break;
        case 5:
          try {
            console.ReadLine();
          } catch (const InputEnded&) {
            // the typed keys may run out before the operations do
          }
          break;
      }
      // Checked after every operation, so a cursor that leaves the window is caught at the step
      // that moved it, even if a later one would bring it back.
      ASSERT_GE(console.grid().cursorX, x1);
      ASSERT_LE(console.grid().cursorX, x2);
      ASSERT_GE(console.grid().cursorY, y1);
      ASSERT_LE(console.grid().cursorY, y2);
    }
    for (int y = 1; y <= 25; ++y) {
      for (int x = 1; x <= 80; ++x) {
        if (x >= x1 && x <= x2 && y >= y1 && y <= y2) continue;
        ASSERT_EQ(console.grid().at(x, y), (Cell{U' ', 14, 3}))
            << x << "," << y << " round " << round;
      }
    }
  }
}

}  // namespace
}  // namespace talpore
