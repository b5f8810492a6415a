// What the read-outs of `talpore analyze` cost beside the analyses they come with, in one
// run: margins and the Nyquist count beside the 600-point exact frequency evaluation, step
// metrics beside the expansion and 401 samples of the step response, the locus read-outs
// (branch tracking included) beside the 300-step sweep.
#include <benchmark/benchmark.h>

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
