// The exact frequency evaluation of `talpore analyze` (Horner's rule in w² on the even
// and odd parts) on 600 grid points, beside Horner's rule in std::complex doing the same
// work (20·log10|G|, arg G) in the same run; the whole analyze pipeline in process, and
// `--bode` alone.
#include <benchmark/benchmark.h>

#include <cmath>
#include <complex>
#include <vector>

#include "batch/analysis.h"
#include "batch/json_output.h"
#include "bench/bench_system.h"
#include "frequency/exact_response.h"
#include "frequency/frequency_range.h"
#include "frequency/frequency_response.h"
#include "numeric/roots.h"

namespace talpore {
namespace {

constexpr Real kMinPulsation = 0.01;
constexpr int kDecades = 6;  // 600 points

void BM_ExactEvaluation600(benchmark::State& state) {
  const TransferFunction g = SeventhOrderSystem();
  const FrequencyGrid grid = MakeFrequencyGrid(kMinPulsation, kDecades);
  for (auto _ : state) {
    const std::vector<ExactFrequencyPoint> points = EvaluateExactly(g, grid);
    benchmark::DoNotOptimize(points.data());
    benchmark::ClobberMemory();
  }
  state.SetItemsProcessed(state.iterations() * grid.pointCount);
}
BENCHMARK(BM_ExactEvaluation600);

std::complex<Real> Horner(const CoeffArray& c, int degree, std::complex<Real> s) {
  std::complex<Real> value = c[0];
  for (int i = 1; i <= degree; ++i) value = value * s + c[i];
  return value;
}

struct ComplexPoint {
  Real magnitudeDb, phase;
  std::complex<Real> value;
};

void BM_ComplexHorner600(benchmark::State& state) {
  const TransferFunction g = SeventhOrderSystem();
  const FrequencyGrid grid = MakeFrequencyGrid(kMinPulsation, kDecades);
  std::vector<ComplexPoint> points(grid.pointCount + 1);
  for (auto _ : state) {
    for (int i = 1; i <= grid.pointCount; ++i) {
      const std::complex<Real> jw(0, grid.pulsation[i]);
      const std::complex<Real> value =
          Horner(g.num, g.numDegree, jw) / Horner(g.den, g.denDegree, jw);
      points[i] = {20 * std::log10(std::abs(value)), std::arg(value), value};
    }
    benchmark::DoNotOptimize(points.data());
    benchmark::ClobberMemory();
  }
  state.SetItemsProcessed(state.iterations() * grid.pointCount);
}
BENCHMARK(BM_ComplexHorner600);

// The worked example's analyses and its JSON text, without the process around them.
void BM_AnalyzeExampleInProcess(benchmark::State& state) {
  AnalyzeRequest request;
  request.loop.plant.numDegree = 1;
  request.loop.plant.num = {1, 2};
  request.loop.plant.denDegree = 2;
  request.loop.plant.den = {1, 3, 2};
  request.closedLoop = true;
  request.report = true;
  request.frequency = FrequencyRange{0.01, 4};
  request.input = InputSignal{2, 1, 1};
  request.duration = 10;
  request.locus = LocusRequest{1, 30};
  FixedSeedRandom random(1);
  for (auto _ : state) {
    const auto results = RunAnalyses(request, random);
    benchmark::DoNotOptimize(JsonText(ResultsToJson(std::get<AnalysisResults>(results), {})));
  }
}
BENCHMARK(BM_AnalyzeExampleInProcess)->Unit(benchmark::kMicrosecond);

// `talpore analyze --bode 0.0001:6` of the seventh-order system without charts, in process
// (0.01 to 1E4 would be refused: 1E4 to the seventh is beyond 1E16): the roots of N and D,
// the range checks, the exact response on 600 points (the work bench/bode_scipy.py times
// for scipy.signal.freqs with decibels and phase) and the read-outs that come with every
// --bode (margins, peaks and bandwidth, the Nyquist count).
void BM_AnalyzeBodeInProcess(benchmark::State& state) {
  AnalyzeRequest request;
  request.loop.plant = SeventhOrderSystem();
  request.frequency = FrequencyRange{1e-4, kDecades};
  ClockSeededRandom random;  // the program's own source
  for (auto _ : state) {
    const auto results = RunAnalyses(request, random);
    benchmark::DoNotOptimize(std::get<AnalysisResults>(results).frequency->points.data());
  }
  state.SetItemsProcessed(state.iterations() * 100 * kDecades);
}
BENCHMARK(BM_AnalyzeBodeInProcess)->Unit(benchmark::kMicrosecond);

// The same request's own frequency work, without the read-outs (margins, Nyquist count)
// that RunAnalyses adds to every --bode: the roots and the refusal tests the screens make,
// and the exact response. The figure to set beside scipy.signal.freqs.
void BM_BodePathInProcess(benchmark::State& state) {
  const TransferFunction g = SeventhOrderSystem();
  const FrequencyRange range{1e-4, kDecades};
  ClockSeededRandom random;
  for (auto _ : state) {
    RootSet zeros, poles;
    FindRoots(g.numDegree, g.num, zeros, random);
    FindRoots(g.denDegree, g.den, poles, random);
    const Real maxPulsation = RangeMaxPulsation(range.minPulsation, range.decades);
    benchmark::DoNotOptimize(
        CheckFrequencyRange(poles, g.denDegree, range.minPulsation, maxPulsation));
    const std::vector<ExactFrequencyPoint> points =
        EvaluateExactly(g, MakeFrequencyGrid(range.minPulsation, range.decades));
    benchmark::DoNotOptimize(points.data());
  }
  state.SetItemsProcessed(state.iterations() * 100 * kDecades);
}
BENCHMARK(BM_BodePathInProcess)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace talpore

BENCHMARK_MAIN();
