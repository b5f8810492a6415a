#include "platform/console.h"

#include <algorithm>

#include "platform/format.h"
#include "platform/terminal_utf8.h"

namespace talpore {
namespace {

constexpr std::size_t kMaxLineLength = 255;

bool InRange(int v, int low, int high) { return v >= low && v <= high; }

}  // namespace

Console::Console(KeySource& keys, ConsoleObserver* observer) : keys_(keys), observer_(observer) {
  SyncCursor();
}

void Console::SetWindow(int x1, int y1, int x2, int y2) {
  // A rectangle that does not fit the screen is ignored, as a bad window would
  // otherwise let later writes land outside it.
  if (!InRange(x1, 1, ScreenGrid::kColumns) || !InRange(x2, x1, ScreenGrid::kColumns) ||
      !InRange(y1, 1, ScreenGrid::kRows) || !InRange(y2, y1, ScreenGrid::kRows)) {
    return;
  }
  winX1_ = x1;
  winY1_ = y1;
  winX2_ = x2;
  winY2_ = y2;
  curX_ = x1;
  curY_ = y1;
  SyncCursor();
}

Cell Console::Blank() const {
  return Cell{U' ', static_cast<std::uint8_t>(textColour_), static_cast<std::uint8_t>(background_)};
}

void Console::ClearWindow() {
  for (int y = winY1_; y <= winY2_; ++y) {
    for (int x = winX1_; x <= winX2_; ++x) grid_.set(x, y, Blank());
  }
  curX_ = winX1_;
  curY_ = winY1_;
  SyncCursor();
}

void Console::MoveCursor(int x, int y) {
  // Positions outside the window leave the cursor where it is.
  if (!InRange(x, 1, winX2_ - winX1_ + 1) || !InRange(y, 1, winY2_ - winY1_ + 1)) return;
  curX_ = winX1_ + x - 1;
  curY_ = winY1_ + y - 1;
  SyncCursor();
}

void Console::DeleteLine() {
  for (int y = curY_; y < winY2_; ++y) {
    for (int x = winX1_; x <= winX2_; ++x) grid_.set(x, y, grid_.at(x, y + 1));
  }
  for (int x = winX1_; x <= winX2_; ++x) grid_.set(x, winY2_, Blank());
}

void Console::SetTextColor(int colour) { textColour_ = colour & 15; }
void Console::SetBackground(int colour) { background_ = colour & 7; }

void Console::CursorOff() {
  cursorVisible_ = false;
  grid_.cursorVisible = false;
}

void Console::CursorOn() {
  cursorVisible_ = true;
  grid_.cursorVisible = true;
}

void Console::ScrollUp() {
  const int savedY = curY_;
  curY_ = winY1_;
  DeleteLine();
  curY_ = savedY;
}

void Console::PutCell(char32_t c) {
  grid_.set(
      curX_, curY_,
      Cell{c, static_cast<std::uint8_t>(textColour_), static_cast<std::uint8_t>(background_)});
  // Past the right edge the text continues on the window's next row, as after a line end.
  if (++curX_ > winX2_) {
    NewLine();
  } else {
    SyncCursor();
  }
}

void Console::WriteChar(char32_t c) {
  if (c == U'\n') {
    NewLine();
  } else if (c == U'\r') {
    curX_ = winX1_;
    SyncCursor();
  } else if (c >= 0x20 && c != 0x7F) {
    PutCell(c);
  }
  // Other control characters have no cell of their own and are dropped.
}

void Console::WriteText(std::string_view utf8) {
  for (char32_t c : DecodeUtf8(utf8)) WriteChar(c);
}

void Console::WriteInteger(long long n, int width) { WriteText(FormatInteger(n, width)); }

void Console::WriteReal(double x, int width, int decimals) {
  WriteText(FormatFixed(x, width, decimals));
}

void Console::WriteReal(double x, int width) { WriteText(FormatScientific(x, width)); }

void Console::NewLine() {
  curX_ = winX1_;
  if (curY_ == winY2_) {
    ScrollUp();
  } else {
    ++curY_;
  }
  SyncCursor();
}

void Console::WriteRealAt(int x, int y, int width, int decimals, double value) {
  MoveCursor(x, y);
  WriteReal(value, width, decimals);
}

void Console::SyncCursor() {
  grid_.cursorX = curX_;
  grid_.cursorY = curY_;
  grid_.cursorVisible = cursorVisible_;
}

void Console::NotifyWait(Snapshot snapshot) {
  SyncCursor();
  if (observer_ == nullptr) return;
  if (snapshot == Snapshot::Text) {
    observer_->OnWait(grid_);
  } else {
    observer_->OnQuietWait(grid_);
  }
}

void Console::NotifyEcho() {
  SyncCursor();
  if (observer_ != nullptr) observer_->OnEcho(grid_);
}

void Console::EraseLastEcho() {
  if (curX_ > winX1_) {
    --curX_;
  } else if (curY_ > winY1_) {
    curX_ = winX2_;
    --curY_;
  } else {
    return;  // the start of the line has scrolled out of the window
  }
  grid_.set(curX_, curY_, Blank());
  SyncCursor();
}

std::string Console::ReadTypedLine(Snapshot snapshot, KeyListener* listener) {
  NotifyWait(snapshot);
  beforeEcho_ = grid_;
  echoed_ = true;
  std::string line;
  std::size_t overflow = 0;  // characters typed past the limit: counted, not kept
  for (;;) {
    const Key key = keys_.NextKey();
    switch (key.kind) {
      case KeyKind::End:
        throw InputEnded{key.interrupted};
      case KeyKind::Enter: {
        NewLine();
        NotifyEcho();
        const bool control = std::any_of(
            line.begin(), line.end(), [](char c) { return static_cast<unsigned char>(c) < 0x20; });
        if (overflow > 0 || control) return std::string(kRefusedLine);
        return line;
      }
      case KeyKind::Backspace:
        if (overflow > 0) {
          --overflow;
          break;
        }
        if (line.empty()) break;
        line.pop_back();
        EraseLastEcho();
        NotifyEcho();
        break;
      case KeyKind::Arrow:
        if (listener != nullptr) listener->OnKey(key);
        break;
      case KeyKind::Char: {
        if (listener != nullptr) listener->OnKey(key);
        const auto byte = static_cast<unsigned char>(key.byte);
        if (byte >= 0x80 && byte < 0xC0) break;  // continuation bytes of a character
        if (line.size() >= kMaxLineLength) {
          ++overflow;
          break;
        }
        // A non-ASCII character takes one column as "?", so it still spoils a number; a
        // control byte is kept (it refuses the line) and shown as "?" too, so Backspace
        // over it stays in step with the echo.
        const char stored = byte >= 0xC0 ? '?' : key.byte;
        line += stored;
        PutCell(byte < 0x20 || byte >= 0xC0 ? U'?' : static_cast<char32_t>(byte));
        NotifyEcho();
        break;
      }
    }
  }
}

void Console::EraseEcho() {
  if (!echoed_) return;
  grid_ = beforeEcho_;
  curX_ = grid_.cursorX;
  curY_ = grid_.cursorY;
  echoed_ = false;
}

std::string Console::ReadLine(Snapshot snapshot, KeyListener* listener) {
  echoed_ = false;
  if (!pending_.empty()) {
    // The rest of the pending line, up to its line end (of which ReadChar may already
    // have taken the 13).
    const auto end = pending_.find_first_of("\r\n");
    std::string rest = pending_.substr(0, end);
    if (end == std::string::npos) {
      pending_.clear();
    } else {
      pending_.erase(0, pending_.compare(end, 2, "\r\n") == 0 ? end + 2 : end + 1);
    }
    return rest;
  }
  return ReadTypedLine(snapshot, listener);
}

char Console::ReadChar() {
  echoed_ = false;
  if (pending_.empty()) pending_ = ReadTypedLine(Snapshot::Text) + "\r\n";
  const char c = pending_.front();
  pending_.erase(0, 1);
  return c;
}

bool Console::HasPendingInput() const { return !pending_.empty(); }

void Console::DiscardPendingInput() { pending_.clear(); }

int Console::ReadKey() {
  NotifyWait(Snapshot::Text);
  for (;;) {
    const Key key = keys_.NextKey();
    switch (key.kind) {
      case KeyKind::End:
        throw InputEnded{key.interrupted};
      case KeyKind::Enter:
        return 13;
      case KeyKind::Backspace:
        return 8;
      case KeyKind::Char:
        return static_cast<unsigned char>(key.byte);
      case KeyKind::Arrow:
        break;  // single-key answers take no arrows
    }
  }
}

char Console::UpperCase(char c) {
  return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c;
}

int Console::CursorX() const { return curX_ - winX1_ + 1; }
int Console::CursorY() const { return curY_ - winY1_ + 1; }

}  // namespace talpore
