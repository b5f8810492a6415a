// FindRoots beside LAPACK's companion-matrix eigenvalues (dgeev) on the same polynomials:
// single calls of degree 2, 4 and 7 (and the factor search alone, without the
// refinement), the 300 polynomials D + K·N of a locus sweep, and cold searches over two
// families of polynomials, each polynomial beside dgeev.
#include <benchmark/benchmark.h>

#include <array>
#include <chrono>
#include <cstddef>
#include <vector>

#include "numeric/roots.h"

extern "C" void dgeev_(const char* jobvl, const char* jobvr, const int* n, double* a,
                       const int* lda, double* wr, double* wi, double* vl, const int* ldvl,
                       double* vr, const int* ldvr, double* work, const int* lwork, int* info,
                       std::size_t jobvlLength, std::size_t jobvrLength);

namespace talpore {
namespace {

struct Polynomial {
  int degree;
  CoeffArray coefficients;
};

Polynomial OfDegree(int degree) {
  switch (degree) {
    case 2:
      return {2, {1, 2, 5}};
    case 4:
      return {4, {1, 11, 34, 24, 7}};
    default:
      return {7, {1, 28, 322, 1960, 6769, 13132, 13068, 5040}};
  }
}

// Eigenvalues of the companion matrix, all work arrays on the stack as in FindRoots.
void LapackRoots(const Polynomial& p, double* re, double* im) {
  const int n = p.degree;
  std::array<double, 100> a{};
  for (int j = 0; j < n; ++j) a[j * n] = -p.coefficients[j + 1] / p.coefficients[0];
  for (int i = 1; i < n; ++i) a[(i - 1) * n + i] = 1.0;  // column major subdiagonal
  std::array<double, 128> work{};
  const int lwork = static_cast<int>(work.size()), one = 1;
  int info = 0;
  double unused = 0.0;
  dgeev_("N", "N", &n, a.data(), &n, re, im, &unused, &one, &unused, &one, work.data(), &lwork,
         &info, 1, 1);
}

void BM_FindRoots(benchmark::State& state) {
  const Polynomial p = OfDegree(static_cast<int>(state.range(0)));
  ClockSeededRandom random;
  RootSet roots;
  for (auto _ : state) {
    benchmark::DoNotOptimize(FindRoots(p.degree, p.coefficients, roots, random));
    benchmark::ClobberMemory();
  }
}
BENCHMARK(BM_FindRoots)->Arg(2)->Arg(4)->Arg(7);

void BM_SearchRoots(benchmark::State& state) {
  const Polynomial p = OfDegree(static_cast<int>(state.range(0)));
  ClockSeededRandom random;
  RootSet roots;
  for (auto _ : state) {
    benchmark::DoNotOptimize(SearchRoots(p.degree, p.coefficients, roots, random));
    benchmark::ClobberMemory();
  }
}
BENCHMARK(BM_SearchRoots)->Arg(2)->Arg(4)->Arg(7);

void BM_LapackRoots(benchmark::State& state) {
  const Polynomial p = OfDegree(static_cast<int>(state.range(0)));
  double re[10], im[10];
  for (auto _ : state) {
    LapackRoots(p, re, im);
    benchmark::DoNotOptimize(re);
    benchmark::ClobberMemory();
  }
}
BENCHMARK(BM_LapackRoots)->Arg(2)->Arg(4)->Arg(7);

// D + K·N aligned at the constant term, K = k·max/300 for k = 1..300.
std::vector<Polynomial> LocusSweep(int degree) {
  const Polynomial den = OfDegree(degree);
  const CoeffArray num{1, 3};  // s + 3
  constexpr double kMaxGain = 1000.0;
  std::vector<Polynomial> sweep;
  for (int k = 1; k <= 300; ++k) {
    Polynomial p = den;
    const double gain = k * kMaxGain / 300.0;
    for (int i = 0; i <= 1; ++i) p.coefficients[den.degree - 1 + i] += gain * num[i];
    sweep.push_back(p);
  }
  return sweep;
}

void BM_LocusSweepFindRoots(benchmark::State& state) {
  const std::vector<Polynomial> sweep = LocusSweep(static_cast<int>(state.range(0)));
  ClockSeededRandom random;
  RootSet roots;
  for (auto _ : state) {
    for (const Polynomial& p : sweep) FindRoots(p.degree, p.coefficients, roots, random);
    benchmark::DoNotOptimize(roots);
    benchmark::ClobberMemory();
  }
}
BENCHMARK(BM_LocusSweepFindRoots)->Arg(4)->Arg(7)->Unit(benchmark::kMicrosecond);

void BM_LocusSweepLapack(benchmark::State& state) {
  const std::vector<Polynomial> sweep = LocusSweep(static_cast<int>(state.range(0)));
  double re[10], im[10];
  for (auto _ : state) {
    for (const Polynomial& p : sweep) LapackRoots(p, re, im);
    benchmark::DoNotOptimize(re);
    benchmark::ClobberMemory();
  }
}
BENCHMARK(BM_LocusSweepLapack)->Arg(4)->Arg(7)->Unit(benchmark::kMicrosecond);

// Cold searches over a family of polynomials, each beside dgeev on the same polynomial,
// timed in turn within every iteration: family 0 is D + K·N for D = (s+1)…(s+7),
// N = s + 3, family 1 the triple pole (s+1)³ + K, K = 0, 1, …, 100. Counters: the worst
// ratio dgeev / FindRoots over the family and its K, and the ratio of the sums.
Polynomial FamilyMember(int family, int gain) {
  if (family == 1) return {3, {1, 3, 3, 1.0 + gain}};
  Polynomial p = OfDegree(7);
  p.coefficients[6] += gain;
  p.coefficients[7] += 3.0 * gain;
  return p;
}

void BM_ColdSearchFamily(benchmark::State& state) {
  constexpr int kGains = 101, kCalls = 8;
  const int family = static_cast<int>(state.range(0));
  ClockSeededRandom random;
  RootSet roots;
  double re[10], im[10];
  std::array<double, kGains> found{}, lapack{};
  using Clock = std::chrono::steady_clock;
  for (auto _ : state) {
    for (int k = 0; k < kGains; ++k) {
      const Polynomial p = FamilyMember(family, k);
      const auto start = Clock::now();
      for (int c = 0; c < kCalls; ++c) FindRoots(p.degree, p.coefficients, roots, random);
      benchmark::DoNotOptimize(roots);
      const auto middle = Clock::now();
      for (int c = 0; c < kCalls; ++c) LapackRoots(p, re, im);
      benchmark::DoNotOptimize(re);
      const auto end = Clock::now();
      found[k] += std::chrono::duration<double>(middle - start).count();
      lapack[k] += std::chrono::duration<double>(end - middle).count();
    }
  }
  double worst = 1e300, foundSum = 0, lapackSum = 0;
  int worstGain = 0;
  for (int k = 0; k < kGains; ++k) {
    foundSum += found[k];
    lapackSum += lapack[k];
    if (lapack[k] / found[k] < worst) worst = lapack[k] / found[k], worstGain = k;
  }
  state.counters["worst_vs_dgeev"] = worst;
  state.counters["at_K"] = worstGain;
  state.counters["all_vs_dgeev"] = lapackSum / foundSum;
}
BENCHMARK(BM_ColdSearchFamily)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace talpore

BENCHMARK_MAIN();
