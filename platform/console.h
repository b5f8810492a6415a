#pragma once
// The 80x25 colour text console every text screen is drawn on.
#include <cstdint>
#include <string>
#include <string_view>

#include "platform/keys.h"
#include "platform/screen_grid.h"

namespace talpore {

// Told each time the console starts waiting for typed input (the prompt is on the
// grid, nothing typed yet), and after each change while a line is being typed.
class ConsoleObserver {
 public:
  virtual ~ConsoleObserver() = default;
  virtual void OnWait(const ScreenGrid& grid) = 0;
  virtual void OnEcho(const ScreenGrid& grid) = 0;
  // A wait with Snapshot::None: nothing is recorded, but a terminal still shows the grid.
  virtual void OnQuietWait(const ScreenGrid& grid) { (void)grid; }
};

// Hears each key of a line while it is typed (a chart's cursor during the wait for Enter).
class KeyListener {
 public:
  virtual ~KeyListener() = default;
  virtual void OnKey(const Key& key) = 0;
};

// Whether a wait writes a text snapshot; chart waits record a picture instead.
enum class Snapshot { Text, None };

// Thrown when the keyboard input ends (end of a --keys file) or a termination signal
// arrives while the program waits; main restores the terminal and exits.
struct InputEnded {
  bool interrupted = false;
};

// Thrown when the screen can no longer be written (the terminal is gone, the output is a
// full disk or a closed pipe); main restores the terminal, says why and exits.
struct OutputFailed {
  int error = 0;  // the errno of the failed write
};

class Console {
 public:
  explicit Console(KeySource& keys, ConsoleObserver* observer = nullptr);

  // Positions are 1-based: columns 1..80, rows 1..25, relative to the active window.
  void SetWindow(int x1, int y1, int x2, int y2);
  void ClearWindow();
  void MoveCursor(int x, int y);
  void DeleteLine();
  void SetTextColor(int colour);   // 0..15
  void SetBackground(int colour);  // low three bits used: 8 gives black
  void CursorOff();
  void CursorOn();

  void WriteText(std::string_view utf8);
  void WriteChar(char32_t c);
  void WriteInteger(long long n, int width = 0);
  void WriteReal(double x, int width, int decimals);  // fixed notation
  void WriteReal(double x, int width);                // scientific notation
  void NewLine();
  void WriteRealAt(int x, int y, int width, int decimals, double value);

  // A typed line of at most 255 characters, echoed at the cursor; afterwards the
  // cursor is at column 1 of the next row. Pending characters are returned first.
  // A longer line, or one holding a control byte (NUL included), is refused whole and
  // comes back as kRefusedLine, which no conversion or answer accepts: cutting it
  // would silently change the number typed.
  // A listener hears every character and arrow as it is typed; the line is the same.
  std::string ReadLine(Snapshot snapshot = Snapshot::Text, KeyListener* listener = nullptr);
  static constexpr std::string_view kRefusedLine{"\0", 1};
  // Puts the screen back as it was when the last typed line was asked for, so the echo
  // of a refused line leaves nothing behind, not even where it wrapped or scrolled.
  // Nothing happens when that line came from pending input.
  void EraseEcho();
  // Next character of the typed input; a line end arrives as 13 then 10.
  char ReadChar();
  bool HasPendingInput() const;
  void DiscardPendingInput();
  // Shows the grid again without waiting for input (after the program was suspended while
  // no read was going on); nothing is recorded.
  void ShowAgain() { NotifyWait(Snapshot::None); }
  // One key press, without echo; Enter gives 13.
  int ReadKey();
  static char UpperCase(char c);

  const ScreenGrid& grid() const { return grid_; }
  int CursorX() const;  // window-relative
  int CursorY() const;
  int TextColor() const { return textColour_; }
  int Background() const { return background_; }
  bool CursorVisible() const { return cursorVisible_; }

 private:
  void PutCell(char32_t c);
  void ScrollUp();
  void NotifyWait(Snapshot snapshot);
  void NotifyEcho();
  void SyncCursor();
  void EraseLastEcho();
  std::string ReadTypedLine(Snapshot snapshot, KeyListener* listener = nullptr);
  Cell Blank() const;

  KeySource& keys_;
  ConsoleObserver* observer_;
  ScreenGrid grid_;
  int winX1_ = 1, winY1_ = 1, winX2_ = ScreenGrid::kColumns, winY2_ = ScreenGrid::kRows;
  int curX_ = 1, curY_ = 1;  // screen-absolute
  int textColour_ = 7;
  int background_ = 0;
  bool cursorVisible_ = true;
  std::string pending_;    // characters typed but not yet taken, line end as "\r\n"
  ScreenGrid beforeEcho_;  // the screen when the last typed line was asked for
  bool echoed_ = false;
};

}  // namespace talpore
