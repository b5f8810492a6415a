// Residues plus 401 samples of a degree-7 step response, beside a fine fixed-step RK4
// integration of the same system in state-space form; and 401 samples with and without a
// group of close poles.
#include <benchmark/benchmark.h>

#include <array>
#include <cmath>

#include "model/system_model.h"
#include "numeric/condition.h"
#include "numeric/roots.h"
#include "time/evaluation.h"
#include "time/output_transform.h"
#include "time/residues.h"

namespace talpore {
namespace {

// 6(s + 1)((s + 2)² + 1) / ((s + 0.5)(s + 1.5)(s + 3)((s + 0.2)² + 4)((s + 1)² + 0.25))
constexpr int kNumDegree = 3, kDenDegree = 7;
constexpr CoeffArray kNum = {6, 30, 54, 30};
constexpr CoeffArray kDen = {1, 7.4, 24.84, 57.48, 94.4575, 96.8675, 53.3925, 11.3625};
constexpr double kDuration = 15.0;
// RK4 steps between two samples: 3000 steps of 1.25e-5 s agree with the analytic
// response to about 1e-12.
constexpr int kSubsteps = 300;

SystemModel StepResponseModel() {
  SystemModel m;
  m.numDegree = kNumDegree;
  m.denDegree = kDenDegree;
  m.num = kNum;
  m.den = kDen;
  FixedSeedRandom random(1);
  FindRoots(m.denDegree, m.den, m.poles, random);
  ConditionPoles(m.poles, m.denDegree);
  m.inputKind = 2;
  CaptureOutputTransform(m);
  return m;
}

void BM_ResiduesAndSamples(benchmark::State& state) {
  SystemModel m = StepResponseModel();
  for (auto _ : state) {
    ComputeResidues(m);
    FillSamples(m, kDuration);
    benchmark::DoNotOptimize(m.sampleOutputs.data());
  }
  state.counters["y(T)"] = m.sampleOutputs[400];
}

// x' = A x + B u in controllable form, y = C x, u = 1.
using State = std::array<double, kDenDegree>;

State Derivative(const State& x) {
  State d{};
  for (int i = 0; i < kDenDegree - 1; ++i) d[i] = x[i + 1];
  double last = 1.0;  // the unit step
  for (int i = 0; i < kDenDegree; ++i) last -= kDen[kDenDegree - i] * x[i];
  d[kDenDegree - 1] = last;
  return d;
}

double Output(const State& x) {
  double y = 0.0;
  for (int i = 0; i <= kNumDegree; ++i) y += kNum[kNumDegree - i] * x[i];
  return y;
}

void BM_RungeKuttaReference(benchmark::State& state) {
  std::array<double, kSampleCount> samples{};
  const double h = kDuration / (kSampleCount - 1) / kSubsteps;
  for (auto _ : state) {
    State x{};
    for (int i = 0; i < kSampleCount; ++i) {
      samples[i] = Output(x);
      for (int k = 0; k < kSubsteps; ++k) {
        const State k1 = Derivative(x);
        State t;
        for (int j = 0; j < kDenDegree; ++j) t[j] = x[j] + h / 2 * k1[j];
        const State k2 = Derivative(t);
        for (int j = 0; j < kDenDegree; ++j) t[j] = x[j] + h / 2 * k2[j];
        const State k3 = Derivative(t);
        for (int j = 0; j < kDenDegree; ++j) t[j] = x[j] + h * k3[j];
        const State k4 = Derivative(t);
        for (int j = 0; j < kDenDegree; ++j)
          x[j] += h / 6 * (k1[j] + 2 * k2[j] + 2 * k3[j] + k4[j]);
      }
    }
    benchmark::DoNotOptimize(samples.data());
  }
  // Agreement with the analytic samples, shown beside the time.
  SystemModel m = StepResponseModel();
  ComputeResidues(m);
  FillSamples(m, kDuration);
  double worst = 0.0;
  for (int i = 0; i < kSampleCount; ++i)
    worst = std::fmax(worst, std::fabs(samples[i] - m.sampleOutputs[i]));
  state.counters["max|diff|"] = worst;
}

// 401 step samples of 1/((s + 1)(s + b)(s + 3)): with b = 2 every pole is summed by its
// terms; with b = 1 + 1e-6 the two close poles are summed as one group (divided
// differences of e^(pt)). Read the ratio of the two.
SystemModel ThirdOrderStep(double b) {
  SystemModel m;
  m.numDegree = 0;
  m.num[0] = 3.0 * b;
  m.denDegree = 3;
  m.den = {1.0, 4.0 + b, 3.0 + 4.0 * b, 3.0 * b};
  m.poles.re = {0.0, -1.0, -b, -3.0};
  m.inputKind = 2;
  CaptureOutputTransform(m);
  ComputeResidues(m);
  return m;
}

void BM_SamplesOfSeparatePoles(benchmark::State& state) {
  SystemModel m = ThirdOrderStep(2.0);
  for (auto _ : state) {
    FillSamples(m, 10.0);
    benchmark::DoNotOptimize(m.sampleOutputs.data());
  }
}

void BM_SamplesOfAGroupOfClosePoles(benchmark::State& state) {
  SystemModel m = ThirdOrderStep(1.0 + 1e-6);
  for (auto _ : state) {
    FillSamples(m, 10.0);
    benchmark::DoNotOptimize(m.sampleOutputs.data());
  }
  state.counters["y(0)"] = m.sampleOutputs[0];
}

BENCHMARK(BM_ResiduesAndSamples);
BENCHMARK(BM_SamplesOfSeparatePoles);
BENCHMARK(BM_SamplesOfAGroupOfClosePoles);
BENCHMARK(BM_RungeKuttaReference)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace talpore
BENCHMARK_MAIN();
