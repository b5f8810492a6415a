// The 300-step root-locus sweep beside LAPACK's companion-matrix eigenvalues of the
// same 300 polynomials, for denominators of degree 1, 2, 4 and 7 and a second degree-7
// system with two zeros (argument 72). Each step's factor search starts from the step
// before; the counter "fallbacks" says how many searches needed random runs.
#include <benchmark/benchmark.h>

#include <array>
#include <cstdint>
#include <vector>

#include "locus/locus_sweep.h"
#include "model/derive.h"

extern "C" void dgeev_(const char* jobvl, const char* jobvr, const int* n, double* a,
                       const int* lda, double* wr, double* wi, double* vl, const int* ldvl,
                       double* vr, const int* ldvr, double* work, const int* lwork, int* info);

namespace talpore {
namespace {

constexpr Real kMaxGain = 100;

struct BenchSystem {
  std::vector<Real> num, den;
};

BenchSystem SystemOfDegree(int degree) {
  switch (degree) {
    case 1:
      return {{1}, {1, 1}};  // 1/(s+1)
    case 2:
      return {{1}, {1, 2, 0}};  // 1/(s(s+2))
    case 4:
      return {{1, 3}, {1, 11, 34, 24, 0}};  // (s+3)/(s(s+1)(s+4)(s+6))
    case 72:                                // (s+3)(s+8) over s(s+1)(s+2)(s²+2s+5)(s²+6s+13)
      return {{1, 11, 24}, {1, 11, 56, 162, 293, 307, 130, 0}};
    default:
      return {{1, 2, 5}, {1, 28, 322, 1960, 6769, 13132, 13068, 5040}};  // over (s+1)...(s+7)
  }
}

SystemModel MakeSystem(int degree) {
  const BenchSystem b = SystemOfDegree(degree);
  SystemModel system;
  system.numDegree = static_cast<int>(b.num.size()) - 1;
  system.denDegree = static_cast<int>(b.den.size()) - 1;
  std::copy(b.num.begin(), b.num.end(), system.numEntered.begin());
  std::copy(b.den.begin(), b.den.end(), system.denEntered.begin());
  return system;
}

// A source that costs nothing to reseed, to tell the finder's own time from the
// clock-seeded generator's set-up at each of the 300 calls.
class CheapRandom final : public RandomSource {
 public:
  void Reseed() override { state_ += 0x9e3779b9u; }
  int Uniform(int n) override {
    state_ = state_ * 1664525u + 1013904223u;
    return static_cast<int>((state_ >> 8) % static_cast<std::uint32_t>(n));
  }

 private:
  std::uint32_t state_ = 1;
};

template <class Random>
void BM_LocusSweep(benchmark::State& state) {
  const SystemModel system = MakeSystem(static_cast<int>(state.range(0)));
  Random random;
  LocusTable re{}, im{};
  LocusRootCounts counts{};
  for (auto _ : state) {
    SweepLocus(EnteredFunction(system), kMaxGain / kLocusSteps, 1, random, re, im, counts);
    benchmark::DoNotOptimize(re.data());
    benchmark::ClobberMemory();
  }
  state.SetItemsProcessed(state.iterations() * kLocusSteps);
  // The same chain of searches once more, counted.
  const TransferFunction plant = EnteredFunction(system);
  RootSet roots;
  FactorStarts starts = FactorStartsFrom(roots, ClosedLoopRoots(plant, 0.0, random, roots));
  for (int k = 1; k <= kLocusSteps; ++k) {
    ClosedLoopRoots(plant, LocusGain(k, 1, kMaxGain / kLocusSteps), random, roots, starts);
  }
  state.counters["fallbacks"] = starts.fallbacks;
}

// Eigenvalues of the companion matrix of D + K*N, the usual dense alternative.
void CompanionRoots(const CoeffArray& p, int m, std::array<double, 8>& wr,
                    std::array<double, 8>& wi) {
  std::array<double, 64> a{};  // column-major m x m
  for (int j = 0; j < m; ++j) a[j * m] = -p[j + 1] / p[0];
  for (int i = 1; i < m; ++i) a[(i - 1) * m + i] = 1;
  std::array<double, 64> work{};
  const int lwork = static_cast<int>(work.size()), one = 1;
  int info = 0;
  double unused = 0;
  dgeev_("N", "N", &m, a.data(), &m, wr.data(), wi.data(), &unused, &one, &unused, &one,
         work.data(), &lwork, &info);
}

void BM_CompanionEigenvalues(benchmark::State& state) {
  const SystemModel system = MakeSystem(static_cast<int>(state.range(0)));
  const Real gainStep = kMaxGain / kLocusSteps;
  std::array<double, 8> wr{}, wi{};
  for (auto _ : state) {
    for (int k = 1; k <= kLocusSteps; ++k) {
      const CoeffArray p =
          ClosedLoopDenominator(EnteredFunction(system), LocusGain(k, 1, gainStep));
      CompanionRoots(p, system.denDegree, wr, wi);
      benchmark::DoNotOptimize(wr.data());
    }
    benchmark::ClobberMemory();
  }
  state.SetItemsProcessed(state.iterations() * kLocusSteps);
}

// The program's source first: reseeded from the clock at every root search.
BENCHMARK_TEMPLATE(BM_LocusSweep, ClockSeededRandom)
    ->Arg(1)
    ->Arg(2)
    ->Arg(4)
    ->Arg(7)
    ->Arg(72)
    ->Unit(benchmark::kMicrosecond);
BENCHMARK_TEMPLATE(BM_LocusSweep, CheapRandom)
    ->Arg(1)
    ->Arg(2)
    ->Arg(4)
    ->Arg(7)
    ->Arg(72)
    ->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_CompanionEigenvalues)->Arg(1)->Arg(2)->Arg(4)->Arg(7)->Arg(72)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace talpore

BENCHMARK_MAIN();
