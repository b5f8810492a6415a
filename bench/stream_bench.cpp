// The stream mode in process: systems per second through the ordered pipeline of
// `talpore analyze --systems` at one job and at one job per core, the README's analyses
// with --fields for the read-outs, on the same random stable systems.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <random>
#include <string>
#include <thread>

#include "batch/ordered_lines.h"
#include "batch/system_stream.h"

namespace talpore {
namespace {

constexpr int kSystems = 300;

// Poles -a (real) or -σ ± jω on the left, as the coefficients of their product.
std::string RandomLine(std::mt19937& random, int id) {
  std::uniform_real_distribution<double> real(0.2, 5), sigma(0.2, 3), omega(0.5, 4);
  std::vector<double> den = {1};
  const auto times = [&](std::vector<double> factor) {
    std::vector<double> product(den.size() + factor.size() - 1, 0.0);
    for (std::size_t i = 0; i < den.size(); ++i)
      for (std::size_t j = 0; j < factor.size(); ++j) product[i + j] += den[i] * factor[j];
    den = product;
  };
  const int degree = std::uniform_int_distribution<int>(2, 7)(random);
  while (static_cast<int>(den.size()) - 1 < degree) {
    if (degree - (static_cast<int>(den.size()) - 1) >= 2 && random() % 2) {
      const double s = sigma(random), w = omega(random);
      times({1, 2 * s, s * s + w * w});
    } else {
      times({1, real(random)});
    }
  }
  std::string line = "{\"id\":" + std::to_string(id) + ",\"num\":[1,1.5],\"den\":[";
  for (std::size_t i = 0; i < den.size(); ++i) line += (i ? "," : "") + std::to_string(den[i]);
  return line + "],\"loop\":\"" + (id % 2 ? "closed" : "open") + "\"}\n";
}

void BM_StreamMode(benchmark::State& state) {
  const int jobs = state.range(0) > 0 ? static_cast<int>(state.range(0))
                                      : static_cast<int>(std::thread::hardware_concurrency());
  std::FILE* in = std::tmpfile();
  std::FILE* out = std::fopen("/dev/null", "w");
  std::mt19937 random(3);
  for (int i = 0; i < kSystems; ++i) std::fputs(RandomLine(random, i).c_str(), in);
  const StreamOptions options =
      StreamOptionsOf({"--report", "--bode", "0.01:4", "--step", "10", "--locus", "direct:30",
                       "--fields", "report,margins,step_metrics"});
  for (auto _ : state) {
    std::rewind(in);
    MapLinesInOrder(in, out, jobs, [&](std::string_view line, long number) {
      bool failed = false;
      return AnalyzeLine(line, number, options, failed);
    });
  }
  state.SetItemsProcessed(state.iterations() * kSystems);
  state.counters["jobs"] = jobs;
  std::fclose(in);
  std::fclose(out);
}
// 0: one job per core.
BENCHMARK(BM_StreamMode)->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
}  // namespace talpore

BENCHMARK_MAIN();
