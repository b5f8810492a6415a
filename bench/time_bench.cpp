// Residues plus 401 samples of a degree-7 step response, beside a fine fixed-step RK4
// integration of the same system in state-space form.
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

BENCHMARK(BM_ResiduesAndSamples);
BENCHMARK(BM_RungeKuttaReference)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace talpore
BENCHMARK_MAIN();
