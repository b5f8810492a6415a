// talpore._core: the analyses of `talpore analyze` for Python, through the same command
// line checks and the same writer, so that a result is the JSON document itself.
#include <pybind11/pybind11.h>
#include <pybind11/stl.h>

#include <atomic>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "batch/analysis.h"
#include "batch/command_line.h"
#include "batch/results_writer.h"
#include "batch/system_stream.h"

namespace py = pybind11;

namespace talpore {
namespace {

// The document of one run on one line; ValueError with the run's message when refused.
std::string AnalyzeJson(const std::vector<std::string>& arguments) {
  std::string message, out;
  {
    py::gil_scoped_release unlocked;
    const ParsedCommandLine parsed = ParseAnalyzeCommandLine(arguments, &message);
    if (std::holds_alternative<int>(parsed.outcome)) {
      message = MessageReason(message);
    } else {
      const AnalyzeRequest& request = std::get<AnalyzeRequest>(parsed.outcome);
      FixedSeedRandom random(1);  // the seed of a single run: the same numbers
      const auto outcome = RunAnalyses(request, random);
      if (const Refusal* refusal = std::get_if<Refusal>(&outcome)) {
        message = refusal->option + ": " + refusal->reason;
      } else {
        JsonWriter writer(out, JsonWriter::Style::kCompact, &request.fields);
        WriteResults(std::get<AnalysisResults>(outcome), {}, writer);
        message.clear();
      }
    }
  }
  if (!message.empty()) throw py::value_error(message);
  return out;
}

// The result lines of the stream mode for these lines, on `jobs` threads.
std::vector<std::string> AnalyzeLines(const std::vector<std::string>& lines,
                                      const std::vector<std::string>& arguments, int jobs) {
  std::vector<std::string> results(lines.size());
  py::gil_scoped_release unlocked;
  const StreamOptions options = StreamOptionsOf(arguments);
  std::atomic<std::size_t> next = 0;
  const auto work = [&] {
    for (std::size_t i; (i = next++) < lines.size();) {
      bool failed = false;
      results[i] = AnalyzeLine(lines[i], static_cast<long>(i) + 1, options, failed);
    }
  };
  std::vector<std::thread> threads;
  const int count = jobs > 0 ? jobs : std::max(1, int(std::thread::hardware_concurrency()));
  for (int t = 1; t < count; ++t) threads.emplace_back(work);
  work();
  for (std::thread& thread : threads) thread.join();
  return results;
}

}  // namespace
}  // namespace talpore

PYBIND11_MODULE(_core, m) {
  m.doc() = "The analyses of talpore analyze; see the talpore package.";
  m.def("analyze_json", &talpore::AnalyzeJson, py::arg("arguments"),
        "The JSON document of `talpore analyze ARGUMENTS` on one line.");
  m.def("analyze_lines", &talpore::AnalyzeLines, py::arg("lines"), py::arg("arguments"),
        py::arg("jobs") = 0, "The result lines of `talpore analyze --systems` for LINES.");
  m.attr("version") = talpore::kProgramVersion;
}
