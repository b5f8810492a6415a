// The frequency response on 600 grid points against the same response by Horner's rule
// in std::complex, and the rasterisation of the four charts.
#include <benchmark/benchmark.h>

#include <cmath>
#include <complex>
#include <numbers>

#include "frequency/frequency_charts.h"
#include "frequency/frequency_response.h"
#include "platform/console.h"
#include "platform/graphics.h"
#include "platform/keys.h"

namespace talpore {
namespace {

// Coefficients run from the highest power down: num stands for 0.5s³ - s² + 2s + 3, and a degree n
// uses elements 0 to n.
struct System {
  int numDegree = 3;
  CoeffArray num{0.5, -1, 2, 3};
  int denDegree = 7;
  // (s^2 + s + 4.25)(s + 1)(s^2 + 4s + 4.09)(s + 20)(s + 0.1)
  CoeffArray den{1, 26.1, 139.94, 393.964, 745.0955, 857.53975, 426.33325, 34.765};
};

constexpr Real kMinPulsation = 0.01;
constexpr int kDecades = 6;  // 600 points; 1E4^7 exceeds 1E16, but speed is all we measure

// The grid is built inside the loop, so its cost is part of the figure, as it is in
// BM_HornerReference.
void BM_GridAndResponse(benchmark::State& state) {
  const System s;
  for (auto _ : state) {
    const FrequencyGrid grid = MakeFrequencyGrid(kMinPulsation, kDecades);
    FrequencyArray magnitudeDb{}, phase{};
    // Points are numbered from 1 to pointCount; element 0 of the arrays keeps its zero.
    for (int i = 1; i <= grid.pointCount; ++i) {
      const FrequencyPoint p =
          EvaluateFrequencyPoint(s.num, s.numDegree, s.den, s.denDegree, grid.pulsation[i]);
      magnitudeDb[i] = p.magnitudeDb;
      phase[i] = p.phase;
    }
    benchmark::DoNotOptimize(FindFrequencyExtremes(magnitudeDb, phase, grid.pointCount));
  }
  state.SetItemsProcessed(state.iterations() * 100 * kDecades);
}
BENCHMARK(BM_GridAndResponse);

// For c = {1, 3, 2} and degree 2 the value goes 1, s + 3, s² + 3s + 2. Degree 0 returns c[0]
// without entering the loop.
std::complex<Real> Horner(const CoeffArray& c, int degree, std::complex<Real> s) {
  std::complex<Real> value = c[0];
  for (int i = 1; i <= degree; ++i) value = value * s + c[i];
  return value;
}

// Grid, arrays and the search for extremes are the same as in BM_GridAndResponse, so the
// difference between the two figures comes from evaluating the points.
void BM_HornerReference(benchmark::State& state) {
  const System s;
  for (auto _ : state) {
    const FrequencyGrid grid = MakeFrequencyGrid(kMinPulsation, kDecades);
    FrequencyArray magnitudeDb{}, phase{};
    for (int i = 1; i <= grid.pointCount; ++i) {
      const std::complex<Real> jw(0, grid.pulsation[i]);
      const std::complex<Real> g = Horner(s.num, s.numDegree, jw) / Horner(s.den, s.denDegree, jw);
      magnitudeDb[i] = 20 * std::log10(std::abs(g));
      phase[i] = std::arg(g);
    }
    benchmark::DoNotOptimize(FindFrequencyExtremes(magnitudeDb, phase, grid.pointCount));
  }
  state.SetItemsProcessed(state.iterations() * 100 * kDecades);
}
BENCHMARK(BM_HornerReference);

class DiscardedChart final : public ChartDisplay {
 public:
  // Returns at once, so no benchmark waits for a key.
  void ShowAndWait(const Framebuffer&, Console&) override {}
};

void BM_RasteriseFourCharts(benchmark::State& state) {
  const System s;
  SystemModel model;
  model.numDegree = s.numDegree;
  model.num = s.num;
  model.denDegree = s.denDegree;
  model.den = s.den;
  // The three range fields must agree: 0.01 raised by 4 decades is 100. This is a shorter range
  // than the 6 decades of the benchmarks above.
  model.freqMinPulsation = kMinPulsation;
  model.freqDecades = 4;
  model.freqMaxPulsation = 100;
  // The grid comes first because the response is computed on it. Both are done once, before the
  // loop, so that only opening the graphics and painting are timed.
  BuildFrequencyGrid(model);
  ComputeFrequencyResponse(model);
  ScriptedKeys keys("");
  Console console(keys);
  DiscardedChart display;
  Graphics graphics(display, console);
  for (auto _ : state) {
    graphics.OpenGraphics();
    PaintFrequencyCharts(graphics, model);
    benchmark::DoNotOptimize(graphics.framebuffer().data());
  }
}
BENCHMARK(BM_RasteriseFourCharts);

}  // namespace
}  // namespace talpore

BENCHMARK_MAIN();
