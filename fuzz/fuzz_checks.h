#pragma once
// What every fuzz target checks besides crashes: no non-number text on a text screen,
// no chart drawing beyond its surface. A breach prints the evidence and aborts, which
// libFuzzer records as a finding with the input that caused it.
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

#include "platform/console.h"
#include "platform/graphics.h"
#include "platform/screen_grid.h"

namespace talpore::fuzz {

[[noreturn]] inline void Fail(std::string_view what, std::string_view detail = {}) {
  std::fprintf(stderr, "\n*** invariant broken: %.*s\n%.*s\n", int(what.size()), what.data(),
               int(detail.size()), detail.data());
  std::abort();
}

inline std::string RowText(const ScreenGrid& grid, int y) {
  std::string row;
  for (int x = 1; x <= ScreenGrid::kColumns; ++x) {
    const char32_t c = grid.at(x, y).ch;
    row += c < 0x80 ? char(c) : '~';  // the check only needs the ASCII letters
  }
  return row;
}

inline std::string GridText(const ScreenGrid& grid) {
  std::string text;
  for (int y = 1; y <= ScreenGrid::kRows; ++y) text += RowText(grid, y) + "\n";
  return text;
}

inline bool IsLetter(char c) { return c >= 'a' && c <= 'z'; }

// "nan" or "inf" standing as a word of its own ("-nan", "+Inf.", "1.0E+inf", "Infinity"),
// as the C library writes a non-finite value; Italian words that hold them ("infinito",
// "infatti") do not count.
inline bool HoldsNonFiniteText(std::string_view text) {
  std::string row(text);
  for (char& c : row)
    if (c >= 'A' && c <= 'Z') c = char(c - 'A' + 'a');
  for (std::size_t i = 0; i + 3 <= row.size(); ++i) {
    const std::string_view word = std::string_view(row).substr(i, 3);
    if (word != "nan" && word != "inf") continue;
    if (i > 0 && IsLetter(row[i - 1])) continue;
    const std::size_t end = row.compare(i, 8, "infinity") == 0 ? i + 8 : i + 3;
    if (end == row.size() || !IsLetter(row[end])) return true;
  }
  return false;
}

inline void CheckScreen(const ScreenGrid& grid) {
  for (int y = 1; y <= ScreenGrid::kRows; ++y)
    if (HoldsNonFiniteText(RowText(grid, y))) Fail("a non-finite number on the text screen",
                                                   GridText(grid));
}

// Checks the screen every time the program waits for the user, i.e. every screen shown.
class ScreenChecker final : public ConsoleObserver {
 public:
  void OnWait(const ScreenGrid& grid) override { CheckScreen(grid); }
  void OnEcho(const ScreenGrid&) override {}
  void OnQuietWait(const ScreenGrid& grid) override { CheckScreen(grid); }
};

// Stands in for the window: checks the finished chart, then waits for Enter as a
// scripted run does.
class CheckedChartDisplay final : public ChartDisplay {
 public:
  void ShowAndWait(const Framebuffer& chart, Console& console) override {
    if (chart.OffSurfaceCount() != 0)
      Fail("a chart drew outside the 640x480 surface",
           std::to_string(chart.OffSurfaceCount()) + " cut drawing steps");
    ++charts_;
    console.ReadLine(Snapshot::None);
  }
  int charts() const { return charts_; }

 private:
  int charts_ = 0;
};

}  // namespace talpore::fuzz
