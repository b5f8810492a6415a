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

// "nan" or "inf" standing as a word of its own ("-nan", "+Inf.", "NaNj", "Infinity"),
// as the C library writes a non-finite value; Italian words that hold them ("infinito",
// "infatti") do not count.
bool HoldsNonFiniteText(std::string_view text);
// Fails when any row of the grid holds such a word.
void CheckScreen(const ScreenGrid& grid);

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
    console.ReadLine(Snapshot::None);
  }
};

}  // namespace talpore::fuzz
