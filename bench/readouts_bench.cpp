// What the read-outs of `talpore analyze` cost beside the analyses they come with, in one
// run: margins and the Nyquist count beside the 600-point exact frequency evaluation, step
// metrics beside the expansion and 401 samples of the step response, the locus read-outs
// (branch tracking included) beside the 300-step sweep.
#include <benchmark/benchmark.h>

#include <complex>
#include <cstdint>
#include <random>
#include <vector>

#include "batch/analysis.h"
#include "batch/analysis_needs.h"
#include "batch/readouts.h"
#include "bench/bench_system.h"
#include "frequency/exact_response.h"
#include "frequency/frequency_response.h"
#include "frequency/loop_peaks.h"
#include "frequency/nyquist_count.h"
#include "frequency/stability_margins.h"
#include "locus/locus_readouts.h"
#include "locus/locus_sweep.h"
#include "numeric/condition.h"
#include "numeric/roots.h"
#include "time/step_metrics.h"
#include "time/time_response.h"

namespace talpore {
namespace {

void BM_FrequencyGrid600(benchmark::State& state) {
  const TransferFunction g = SeventhOrderSystem();
  const FrequencyGrid grid = MakeFrequencyGrid(0.01, 6);
  for (auto _ : state) benchmark::DoNotOptimize(EvaluateExactly(g, grid));
}
BENCHMARK(BM_FrequencyGrid600);

void BM_StabilityMargins(benchmark::State& state) {
  const TransferFunction g = SeventhOrderSystem();
  for (auto _ : state) benchmark::DoNotOptimize(ComputeStabilityMargins(g, 2.0));
}
BENCHMARK(BM_StabilityMargins);

void BM_LoopPeaks(benchmark::State& state) {
  const TransferFunction g = SeventhOrderSystem();
  for (auto _ : state) benchmark::DoNotOptimize(ComputeLoopPeaks(g, 2.0));
}
BENCHMARK(BM_LoopPeaks);

void BM_NyquistCount(benchmark::State& state) {
  const FeedbackLoop loop{SeventhOrderSystem(), 2.0};
  FixedSeedRandom random(1);
  for (auto _ : state) benchmark::DoNotOptimize(CountNyquistEncirclements(loop, random));
}
BENCHMARK(BM_NyquistCount);

// What the read-outs add to `talpore analyze --bode 0.0001:6` of the seventh-order system
// (margins, loop peaks, Nyquist count), on the results the request has computed before.
AnalysisResults BodeResults(const TransferFunction& plant, bool closedLoop, double gain) {
  AnalyzeRequest request;
  request.loop.plant = plant;
  request.loop.feedbackGain = gain;
  request.closedLoop = closedLoop;
  request.frequency = FrequencyRange{1e-4, 6};
  FixedSeedRandom random(1);
  return std::get<AnalysisResults>(RunAnalyses(request, random));
}

void BM_BodeReadouts(benchmark::State& state) {
  const AnalysisResults results = BodeResults(SeventhOrderSystem(), state.range(0) != 0, 1.0);
  const AnalysisNeeds needs = NeedsOf(results.request);
  ClockSeededRandom random;  // the program's own source
  ReadoutResults r;  // tens of kilobytes: cleared once, not on every run
  for (auto _ : state) {
    ComputeReadouts(results, needs, random, r);
    benchmark::DoNotOptimize(r);
  }
}
BENCHMARK(BM_BodeReadouts)->Arg(0)->Arg(1);

// Polynomial of the given roots, highest power first, for a plant of random poles and zeros.
void FromRoots(const std::vector<std::complex<double>>& roots, CoeffArray& c, int& degree) {
  std::vector<std::complex<double>> p{1.0};
  for (const std::complex<double>& r : roots) {
    p.push_back(0.0);
    for (std::size_t k = p.size() - 1; k > 0; --k) p[k] -= r * p[k - 1];
  }
  degree = static_cast<int>(roots.size());
  for (int k = 0; k <= degree; ++k) c[k] = p[k].real();
}

// Systems as bench/random_systems.py makes them: distinct stable poles (real or pairs),
// degree 2 to 7, real zeros of lower degree, gains 0.5, 1, 2, open or closed loop.
std::vector<AnalysisResults> RandomBodeResults(int count) {
  std::mt19937 rng(7);
  std::uniform_real_distribution<double> unit(0.0, 1.0);
  auto uniform = [&](double lo, double hi) { return lo + (hi - lo) * unit(rng); };
  std::vector<AnalysisResults> list;
  while (static_cast<int>(list.size()) < count) {
    const int order = 2 + static_cast<int>(rng() % 6);
    std::vector<std::complex<double>> poles, zeros;
    while (static_cast<int>(poles.size()) < order) {
      if (unit(rng) < 0.5 || order - static_cast<int>(poles.size()) == 1) {
        poles.emplace_back(-uniform(0.2, 5), 0.0);
      } else {
        const double sigma = uniform(0.2, 3), omega = uniform(0.5, 4);
        poles.emplace_back(-sigma, omega);
        poles.emplace_back(-sigma, -omega);
      }
    }
    const int zeroCount = static_cast<int>(rng() % order);
    for (int i = 0; i < zeroCount; ++i) zeros.emplace_back(-uniform(0.1, 6), 0.0);
    TransferFunction g;
    FromRoots(poles, g.den, g.denDegree);
    FromRoots(zeros, g.num, g.numDegree);
    const double gains[] = {0.5, 1.0, 2.0};
    list.push_back(BodeResults(g, rng() % 2 == 1, gains[rng() % 3]));
  }
  return list;
}

void BM_BodeReadoutsRandomSystems(benchmark::State& state) {
  const std::vector<AnalysisResults> systems = RandomBodeResults(64);
  ClockSeededRandom random;
  ReadoutResults r;
  for (auto _ : state) {
    for (const AnalysisResults& results : systems) {
      ComputeReadouts(results, NeedsOf(results.request), random, r);
      benchmark::DoNotOptimize(r);
    }
  }
  state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(systems.size()));
}
BENCHMARK(BM_BodeReadoutsRandomSystems)->Unit(benchmark::kMicrosecond);

OutputTransform StepTransform(const TransferFunction& g) {
  FixedSeedRandom random(1);
  RootSet poles;
  FindRoots(g.denDegree, g.den, poles, random);
  ConditionPoles(poles, g.denDegree);
  return ExpandOutputTransform(g, poles, InputSignal{2, 1.0, 1.0});
}

void BM_StepExpansionAndSamples(benchmark::State& state) {
  const TransferFunction g = SeventhOrderSystem();
  for (auto _ : state) benchmark::DoNotOptimize(SampleOutput(StepTransform(g), 40.0));
}
BENCHMARK(BM_StepExpansionAndSamples);

void BM_StepMetrics(benchmark::State& state) {
  const ClosedForm form = ClosedFormOf(StepTransform(SeventhOrderSystem()));
  for (auto _ : state) benchmark::DoNotOptimize(ComputeStepMetrics(form));
}
BENCHMARK(BM_StepMetrics);

// A pole of 1e11 s beside a pair ringing at 1e4 rad/s: stretches passed over whole keep it
// near the cost of the ordinary system above.
void BM_StepMetricsTimeScalesApart(benchmark::State& state) {
  const TransferFunction g{0, 3, {1}, {1, 0.01, 1e8, 1e-3}};
  const ClosedForm form = ClosedFormOf(StepTransform(g));
  for (auto _ : state) benchmark::DoNotOptimize(ComputeStepMetrics(form));
}
BENCHMARK(BM_StepMetricsTimeScalesApart);

struct Sweep {
  LocusTable re{}, im{};
  LocusRootCounts counts{};
};

void RunSweep(const TransferFunction& g, Sweep& s) {
  FixedSeedRandom random(1);
  RootSet open;
  StoreLocusRow(0, open, FindRoots(g.denDegree, g.den, open, random), s.re, s.im, s.counts);
  SweepLocus(g, 100.0 / kLocusSteps, 1, random, s.re, s.im, s.counts);
}

void BM_LocusSweep(benchmark::State& state) {
  const TransferFunction g = SeventhOrderSystem();
  Sweep s;
  for (auto _ : state) {
    RunSweep(g, s);
    benchmark::DoNotOptimize(s.re);
  }
}
BENCHMARK(BM_LocusSweep);

void BM_LocusReadouts(benchmark::State& state) {
  const TransferFunction g = SeventhOrderSystem();
  Sweep s;
  RunSweep(g, s);
  for (auto _ : state) {
    benchmark::DoNotOptimize(TrackLocusBranches(s.re, s.im, s.counts));
    benchmark::DoNotOptimize(ComputeLocusReadouts(g, 1, 100.0));
  }
}
BENCHMARK(BM_LocusReadouts);

}  // namespace
}  // namespace talpore

BENCHMARK_MAIN();
