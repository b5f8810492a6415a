/*
 * Reads and writes cells by 1-based position, row after row, so (1, 1) is index 0 and (80, 25) is
 * index 1999.
 */
#include "platform/screen_grid.h"

namespace talpore {
namespace {

bool Inside(int x, int y) {
  return x >= 1 && x <= ScreenGrid::kColumns && y >= 1 && y <= ScreenGrid::kRows;
}

}  // namespace

Cell ScreenGrid::at(int x, int y) const {
  if (!Inside(x, y)) return Cell{};
  return cells_[(y - 1) * kColumns + (x - 1)];
}

void ScreenGrid::set(int x, int y, Cell cell) {
  if (!Inside(x, y)) return;
  // Masking wraps large values: foreground 17 is stored as 1.
  cell.fg &= 15;
  cell.bg &= 7;
  cells_[(y - 1) * kColumns + (x - 1)] = cell;
}

}  // namespace talpore
