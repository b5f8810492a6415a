// Built without the fuzzer's coverage: these scans run at every wait and would otherwise
// cost more than the screens they check, while steering the search nowhere.
#include "fuzz/fuzz_checks.h"

namespace talpore::fuzz {
namespace {

bool IsLetter(char c) { return c >= 'a' && c <= 'z'; }

// Lower-case ASCII; every other character as '~', since the check needs only letters.
std::string RowText(const ScreenGrid& grid, int y) {
  std::string row;
  for (int x = 1; x <= ScreenGrid::kColumns; ++x) {
    const char32_t c = grid.at(x, y).ch;
    row += c >= 'A' && c <= 'Z' ? char(c - 'A' + 'a') : c < 0x80 ? char(c) : '~';
  }
  return row;
}

std::string GridText(const ScreenGrid& grid) {
  std::string text;
  for (int y = 1; y <= ScreenGrid::kRows; ++y) {
    for (int x = 1; x <= ScreenGrid::kColumns; ++x) {
      const char32_t c = grid.at(x, y).ch;
      text += c < 0x80 ? char(c) : '~';
    }
    text += '\n';
  }
  return text;
}

}  // namespace

bool HoldsNonFiniteText(std::string_view text) {
  std::string row(text);
  for (char& c : row)
    if (c >= 'A' && c <= 'Z') c = char(c - 'A' + 'a');
  for (std::size_t i = 0; i + 3 <= row.size(); ++i) {
    const std::string_view word = std::string_view(row).substr(i, 3);
    if (word != "nan" && word != "inf") continue;
    if (i > 0 && IsLetter(row[i - 1])) continue;
    std::size_t end = row.compare(i, 8, "infinity") == 0 ? i + 8 : i + 3;
    if (end < row.size() && row[end] == 'j') ++end;  // an imaginary part, "NaNj"
    if (end == row.size() || !IsLetter(row[end])) return true;
  }
  return false;
}

void CheckScreen(const ScreenGrid& grid) {
  for (int y = 1; y <= ScreenGrid::kRows; ++y)
    if (HoldsNonFiniteText(RowText(grid, y)))
      Fail("a non-finite number on the text screen", GridText(grid));
}

}  // namespace talpore::fuzz
