// The JSON and CSV texts of `talpore analyze` for the seventh-order system with every
// analysis: the streaming writers beside the document tree and table rows they replace,
// the same bytes (MB/s in the output's bytes).
#include <benchmark/benchmark.h>

#include "batch/analysis.h"
#include "batch/csv_output.h"
#include "batch/csv_writer.h"
#include "batch/json_output.h"
#include "batch/results_writer.h"
#include "bench/bench_system.h"

namespace talpore {
namespace {

// Runs the analyses with a fixed seed, so each benchmark that calls this starts from a repeatable
// request and random sequence. std::get throws std::bad_variant_access if RunAnalyses returns
// another alternative.
AnalysisResults EveryAnalysis() {
  AnalyzeRequest request;
  request.loop.plant = SeventhOrderSystem();
  request.report = true;
  request.frequency = FrequencyRange{0.01, 4};
  request.input = InputSignal{2, 1, 1};
  request.duration = 10;
  request.locus = LocusRequest{1, 30};
  FixedSeedRandom random(1);
  return std::get<AnalysisResults>(RunAnalyses(request, random));
}

// The analyses run once, ahead of the timed loop, so only `write` is measured. `write` builds the
// whole output and returns its size in bytes.
template <typename Write>
void Measure(benchmark::State& state, Write write) {
  const AnalysisResults results = EveryAnalysis();
  std::size_t bytes = 0;
  for (auto _ : state) {
    bytes = write(results);
    benchmark::ClobberMemory();
  }
  // `bytes` holds the size from the last pass; multiplying it by the iterations is right because
  // every pass writes the same results.
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * bytes));
  state.counters["bytes"] = static_cast<double>(bytes);
}

void BM_JsonDocumentTree(benchmark::State& state) {
  // Both stages are timed: building the tree and turning it into text.
  Measure(state, [](const AnalysisResults& r) { return JsonText(ResultsToJson(r, {})).size(); });
}
BENCHMARK(BM_JsonDocumentTree)->Unit(benchmark::kMicrosecond);

void BM_JsonStreamingWriter(benchmark::State& state) {
  Measure(state, [](const AnalysisResults& r) { return ResultsText(r, {}).size(); });
}
BENCHMARK(BM_JsonStreamingWriter)->Unit(benchmark::kMicrosecond);

void BM_CsvTableRows(benchmark::State& state) {
  Measure(state, [](const AnalysisResults& r) {
    std::size_t size = 0;
    // Each table becomes its own text, so the sizes are summed to make the rate cover all tables.
    for (const CsvTable& table : ResultsToCsv(r)) size += CsvText(table).size();
    return size;
  });
}
BENCHMARK(BM_CsvTableRows)->Unit(benchmark::kMicrosecond);

void BM_CsvStreamingWriter(benchmark::State& state) {
  Measure(state, [](const AnalysisResults& r) {
    std::size_t size = 0;
    for (const CsvTableText& table : ResultsCsvText(r)) size += table.text.size();
    return size;
  });
}
BENCHMARK(BM_CsvStreamingWriter)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace talpore

BENCHMARK_MAIN();
