#pragma once
// An 80x25 grid of character cells; at() is clipped so no drawing bug writes outside it.
#include <array>
#include <cstdint>

namespace talpore {

struct Cell {
  char32_t ch = U' ';
  std::uint8_t fg = 7;  // 0..15
  std::uint8_t bg = 0;  // 0..7
  bool operator==(const Cell&) const = default;
};

class ScreenGrid {
 public:
  static constexpr int kColumns = 80;
  static constexpr int kRows = 25;

  // 1-based column x, row y; out-of-range positions read a blank and write nowhere.
  Cell at(int x, int y) const;
  void set(int x, int y, Cell cell);

  int cursorX = 1, cursorY = 1;  // screen-absolute, for the terminal's cursor
  bool cursorVisible = true;
  bool operator==(const ScreenGrid&) const = default;

 private:
  std::array<Cell, kColumns * kRows> cells_{};
};

}  // namespace talpore
