// One chart-like scene per iteration: four filled frames with 3-pixel sides, grids,
// 600-point curves and stroked captions, as the frequency charts draw them.
#include <benchmark/benchmark.h>

#include <cmath>

#include "platform/console.h"
#include "platform/graphics.h"
#include "platform/keys.h"

namespace {

using namespace talpore;

struct NoDisplay final : ChartDisplay {
  void ShowAndWait(const Framebuffer&, Console&) override {}
};

struct Frame {
  int left, top, right, bottom;
};
// Each frame is 280 pixels wide and 210 high, which the grid loops in DrawScene rely on.
constexpr Frame kFrames[] = {
    {30, 15, 310, 225}, {350, 15, 630, 225}, {30, 255, 310, 465}, {350, 255, 630, 465}};

void DrawScene(Graphics& g) {
  g.OpenGraphics();
  g.SetTextStyle(GraphicsFont::SmallStroked, TextDirection::Horizontal, 0);
  g.SetDrawColor(12);
  g.SetLineThickness(3);
  g.SetSolidFill(3);
  // The bar is filled before its sides are drawn, because it reaches the same coordinates and
  // would otherwise cover part of them.
  for (const Frame& f : kFrames) {
    g.FillBar(f.left, f.top, f.right, f.bottom);
    g.DrawLine(f.left, f.top, f.right, f.top);
    g.DrawLine(f.right, f.top, f.right, f.bottom);
    g.DrawLine(f.right, f.bottom, f.left, f.bottom);
    g.DrawLine(f.left, f.bottom, f.left, f.top);
  }
  // Back to thin lines for grids and curves; going through the frames a second time lets the
  // thickness change just once per scene.
  g.SetLineThickness(1);
  for (const Frame& f : kFrames) {
    g.SetDrawColor(12);
    // Lines every 10 pixels, at 10 to 270 across and 10 to 200 down; the next ones, 280 and 210,
    // would fall on the sides already drawn.
    for (int k = 1; k < 28; ++k) g.DrawLine(f.left + 10 * k, f.top, f.left + 10 * k, f.bottom);
    for (int k = 1; k < 21; ++k) g.DrawLine(f.left, f.top + 10 * k, f.right, f.top + 10 * k);
    g.SetDrawColor(13);
    g.DrawText(f.left - 30, f.bottom - 7, "-50");
    g.DrawText(f.left - 10, f.bottom + 3, " 1.0E-01");
    g.SetDrawColor(14);
    // This is the point for t = 0, where the sine is zero, so the loop starts at 1 and draws 599
    // segments.
    int lastX = f.left, lastY = (f.top + f.bottom) / 2;
    for (int i = 1; i < 600; ++i) {
      const double t = i / 599.0;
      const int x = f.left + int(std::lround(t * (f.right - f.left)));
      // The swing stays below 90 pixels, within the 105 from the middle to a side, and the factor
      // 1 - t brings the curve back to the middle at the right edge.
      const int y = (f.top + f.bottom) / 2 + int(std::lround(90 * std::sin(12 * t) * (1 - t)));
      g.DrawLine(lastX, lastY, x, y);
      lastX = x;
      lastY = y;
    }
  }
  g.SetDrawColor(15);
  g.DrawText(120, 6, "BODE (GUADAGNI)");
  g.DrawText(430, 6, "BODE (ARGOMENTI)");
  g.DrawText(100, 230, "Pulsazione [rad/s]");
  g.DrawText(450, 470, "Argomento [\u00B0]");
  // Vertical is the last style set; the next scene starts by setting Horizontal again.
  g.SetTextStyle(GraphicsFont::SmallStroked, TextDirection::Vertical, 0);
  g.DrawText(20, 70, "Guadagno [dB]");
  g.DrawText(340, 305, "Guadagno [dB]");
}

void BM_ChartScene(benchmark::State& state) {
  ScriptedKeys keys("");
  Console console(keys);
  NoDisplay display;
  Graphics graphics(display, console);
  for (auto _ : state) {
    DrawScene(graphics);
    benchmark::DoNotOptimize(graphics.framebuffer().data());
  }
}
BENCHMARK(BM_ChartScene)->Unit(benchmark::kMicrosecond);

// The fill alone, for the ratio of filling to everything else.
void BM_FourFrameFills(benchmark::State& state) {
  // Nothing but the fills is inside the loop: the colour is set once, and every pass paints the
  // same pixels again.
  ScriptedKeys keys("");
  Console console(keys);
  NoDisplay display;
  Graphics graphics(display, console);
  graphics.SetSolidFill(3);
  for (auto _ : state) {
    for (const Frame& f : kFrames) graphics.FillBar(f.left, f.top, f.right, f.bottom);
    benchmark::DoNotOptimize(graphics.framebuffer().data());
  }
}
BENCHMARK(BM_FourFrameFills)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
