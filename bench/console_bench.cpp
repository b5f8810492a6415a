// The text screen's hot paths: drawing a menu into the grid, turning grids into terminal
// bytes (whole screen against one changed cell), and formatting numbers.
#include <benchmark/benchmark.h>

#include "platform/ansi_render.h"
#include "platform/console.h"
#include "platform/format.h"

namespace talpore {
namespace {

// Seven menu lines and the prompt fill exactly the eight rows 18 to 25, and each text is shorter
// than the 80 columns.
void DrawMenu(Console& console) {
  console.SetWindow(1, 18, 80, 25);
  console.SetBackground(5);
  console.SetTextColor(14);
  console.ClearWindow();
  for (int i = 0; i < 7; ++i) {
    console.WriteText("3 - risposta in frequenza con anello chiuso in retroazione [G/(1+G∙H)].");
    console.NewLine();
  }
  console.WriteText("Comunica la tua scelta : ");
}

// The console is built once outside the loop, so only the drawing is timed, each pass going over
// the menu of the pass before.
void BM_DrawMainMenu(benchmark::State& state) {
  ScriptedKeys keys("");
  Console console(keys);
  for (auto _ : state) {
    DrawMenu(console);
    benchmark::DoNotOptimize(console.grid());
  }
}
BENCHMARK(BM_DrawMainMenu);

// Box-drawing and accented characters put multi-byte text into the grid that both render
// benchmarks start from.
ScreenGrid ColouredScreen() {
  ScriptedKeys keys("");
  Console console(keys);
  console.SetBackground(1);
  console.SetTextColor(14);
  console.ClearWindow();
  for (int i = 0; i < 24; ++i) console.WriteText("  ─── 1.000E+00  -2.50  è° ┌┐ ");
  DrawMenu(console);
  return console.grid();
}

void BM_RenderWholeScreen(benchmark::State& state) {
  const ScreenGrid grid = ColouredScreen();
  for (auto _ : state) benchmark::DoNotOptimize(RenderFrame(nullptr, grid, ColourMode::TrueColour));
}
BENCHMARK(BM_RenderWholeScreen);

void BM_RenderOneChangedCell(benchmark::State& state) {
  const ScreenGrid before = ColouredScreen();
  ScreenGrid after = before;
  // The prompt has 25 characters, so column 26 of row 25 is where a typed key would appear, in the
  // menu's own colours; the cursor then moves on to 27.
  after.set(26, 25, Cell{U'3', 14, 5});
  after.cursorX = 27;
  for (auto _ : state)
    benchmark::DoNotOptimize(RenderFrame(&before, after, ColourMode::TrueColour));
}
BENCHMARK(BM_RenderOneChangedCell);

void BM_FormatScientific(benchmark::State& state) {
  double x = 1.2345678e-3;
  for (auto _ : state) {
    benchmark::DoNotOptimize(FormatScientific(x, 10));
    // Changes the argument at every pass; about 23,000 passes make it ten times larger, so the
    // exponent moves too.
    x *= 1.0001;
  }
}
BENCHMARK(BM_FormatScientific);

void BM_FormatFixed(benchmark::State& state) {
  double x = 123.456789;
  for (auto _ : state) {
    benchmark::DoNotOptimize(FormatFixed(x, 9, 3));
    x *= 1.0001;
  }
}
BENCHMARK(BM_FormatFixed);

}  // namespace
}  // namespace talpore

BENCHMARK_MAIN();
