// The exact frequency evaluation of `talpore analyze` (Horner's rule in w² on the even
// and odd parts) on 600 grid points, beside Horner's rule in std::complex doing the same
// work (20·log10|G|, arg G) in the same run; and the whole analyze pipeline in process.
#include <benchmark/benchmark.h>

#include <cmath>
#include <complex>
#include <vector>

#include "batch/analysis.h"
#include "batch/json_output.h"
#include "bench/bench_system.h"
#include "frequency/exact_response.h"
#include "frequency/frequency_response.h"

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

}  // namespace
}  // namespace talpore

BENCHMARK_MAIN();
