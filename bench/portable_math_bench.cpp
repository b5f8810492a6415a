// The deterministic math layer against the C library's functions, on the same 1024
// arguments from each function's usual range; the last lines give the time ratios.
#include <benchmark/benchmark.h>

#include <cmath>
#include <complex>
#include <cstdio>
#include <map>
#include <random>
#include <string>
#include <vector>

#include "numeric/portable_math.h"

namespace talpore {
namespace {

// Also the length of the zero array in PortableRatioAtans, so no array function here may be called
// with a larger n.
constexpr int kArguments = 1024;

// The same seed gives the same arguments, which is what lets both members of a pair work on equal
// input.
std::vector<double> Uniform(double lo, double hi, unsigned seed) {
  std::mt19937_64 engine(seed);
  std::vector<double> v(kArguments);
  for (double& x : v) x = lo + (hi - lo) * std::generate_canonical<double, 53>(engine);
  return v;
}

// Every single result is passed to DoNotOptimize, so that the compiler cannot drop calls whose
// value is not used. One pass counts as 1024 items.
template <typename F>
void Unary(benchmark::State& state, F f, double lo, double hi) {
  const std::vector<double> x = Uniform(lo, hi, 1);
  for (auto _ : state) {
    for (double v : x) benchmark::DoNotOptimize(f(v));
  }
  state.SetItemsProcessed(state.iterations() * kArguments);
}

template <typename F>
void Binary(benchmark::State& state, F f, double lo, double hi) {
  // Different seeds make x and y separate sequences; with one seed, every pair would have two
  // equal arguments.
  const std::vector<double> x = Uniform(lo, hi, 2), y = Uniform(lo, hi, 3);
  for (auto _ : state) {
    for (int i = 0; i < kArguments; ++i) benchmark::DoNotOptimize(f(x[i], y[i]));
  }
  state.SetItemsProcessed(state.iterations() * kArguments);
}

// The array form, beside a loop of the library's function over the same arrays.
template <typename F>
void UnaryArray(benchmark::State& state, F f, double lo, double hi) {
  const std::vector<double> x = Uniform(lo, hi, 1);
  std::vector<double> out(kArguments);
  for (auto _ : state) {
    f(x.data(), out.data(), kArguments);
    benchmark::DoNotOptimize(out.data());
    benchmark::ClobberMemory();
  }
  state.SetItemsProcessed(state.iterations() * kArguments);
}

void LibraryLogs(const double* x, double* out, int n) {
  for (int i = 0; i < n; ++i) out[i] = std::log(x[i]);
}

// Arc tangents of ratios in [0, 1], none inverted.
void PortableRatioAtans(const double* u, double* out, int n) {
  // Static, so the zeros are allocated at the first call only and not in every timed one.
  static const std::vector<double> notInverted(kArguments, 0.0);
  portable::AtanOfRatioMany(u, notInverted.data(), out, n);
}

void LibraryAtans(const double* x, double* out, int n) {
  for (int i = 0; i < n; ++i) out[i] = std::atan(x[i]);
}

// RatioReporter finds the pairs by the endings _portable and _library, so these must stay as they
// are. The lambdas are needed because overloaded functions such as std::exp cannot be passed as a
// template argument by name alone.
#define TALPORE_PAIR(name, kind, portable, library, lo, hi)                                     \
  BENCHMARK_CAPTURE(kind, name##_portable, [](auto... a) { return portable(a...); }, lo, hi); \
  BENCHMARK_CAPTURE(kind, name##_library, [](auto... a) { return library(a...); }, lo, hi)

TALPORE_PAIR(Exp, Unary, portable::Exp, std::exp, -50.0, 50.0);
TALPORE_PAIR(Log, Unary, portable::Log, std::log, 1e-3, 1e3);
TALPORE_PAIR(Log10, Unary, portable::Log10, std::log10, 1e-3, 1e3);
TALPORE_PAIR(Sin, Unary, portable::Sin, std::sin, -20.0, 20.0);
TALPORE_PAIR(Cos, Unary, portable::Cos, std::cos, -20.0, 20.0);
// These arguments lie many periods away from zero, so bringing them back into one period is part
// of what is timed.
TALPORE_PAIR(SinLarge, Unary, portable::Sin, std::sin, 1e6, 1e9);
TALPORE_PAIR(Atan, Unary, portable::Atan, std::atan, -10.0, 10.0);
TALPORE_PAIR(Atan2, Binary, portable::Atan2, std::atan2, -10.0, 10.0);
TALPORE_PAIR(Hypot, Binary, portable::Hypot, std::hypot, -10.0, 10.0);
TALPORE_PAIR(Pow, Binary, portable::Pow, std::pow, 0.01, 10.0);

TALPORE_PAIR(LogMany, UnaryArray, portable::LogMany, LibraryLogs, 1e-3, 1e3);
// The range must stay within 0 to 1, since PortableRatioAtans marks no ratio as inverted.
TALPORE_PAIR(AtanOfRatioMany, UnaryArray, PortableRatioAtans, LibraryAtans, 0.0, 1.0);

// Both quotients take the same operands, a + bi over b + (a + 1)i; the divisor is zero only for b
// = 0 with a = -1.
std::complex<double> LibraryQuotient(double a, double b) {
  return std::complex<double>(a, b) / std::complex<double>(b, a + 1);
}
std::complex<double> PortableQuotient(double a, double b) {
  return portable::Divide({a, b}, {b, a + 1});
}
TALPORE_PAIR(ComplexDivide, Binary, PortableQuotient, LibraryQuotient, -10.0, 10.0);

// Prints the runs as usual, then portable / library CPU time for each pair (CPU time: the
// machine may be shared).
class RatioReporter : public benchmark::ConsoleReporter {
 public:
  // Called once for each group of runs, so the times are gathered here and compared only in
  // Finalize, when both members of a pair have run. A later run of the same name replaces the
  // earlier one.
  void ReportRuns(const std::vector<Run>& runs) override {
    ConsoleReporter::ReportRuns(runs);
    for (const Run& run : runs) times_[run.benchmark_name()] = run.GetAdjustedCPUTime();
  }
  void Finalize() override {
    ConsoleReporter::Finalize();
    std::printf("\nportable / library time:\n");
    for (const auto& [name, time] : times_) {
      const auto at = name.find("_portable");
      if (at == std::string::npos) continue;
      // 9 is the length of "_portable". What follows it is kept, so with repetitions
      // "Exp_portable_mean" is set against "Exp_library_mean".
      const auto library = times_.find(name.substr(0, at) + "_library" + name.substr(at + 9));
      // A name without its partner, as after a filter, or with a zero library time gets no ratio.
      // The spread figures are left out because their quotient is not a ratio of times.
      if (library != times_.end() && library->second > 0 && name.find("_stddev") == std::string::npos &&
          name.find("_cv") == std::string::npos)
        std::printf("  %-40s %.2f\n", (name.substr(0, at) + name.substr(at + 9)).c_str(),
                    time / library->second);
    }
  }

 private:
  // Ordered by name, which is also the order in which the ratios are printed.
  std::map<std::string, double> times_;
};

}  // namespace
}  // namespace talpore

int main(int argc, char** argv) {
  // Must come before the run, as it reads the benchmark options from the command line.
  benchmark::Initialize(&argc, argv);
  talpore::RatioReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  benchmark::Shutdown();
}
