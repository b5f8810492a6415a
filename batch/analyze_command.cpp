/*
 * Carries one analyze command from its arguments to an exit code. The arguments are parsed, a
 * stream request is handed over, and otherwise the analyses run once and their charts and texts
 * are gathered in memory. Only then does WriteAll make the folders, stage the files, commit them
 * together and print the standard output text. A stage that fails returns its exit code at once,
 * so the later ones do not run.
 */
#include "batch/analyze_command.h"

#include <cstdio>
#include <filesystem>

#include "batch/analysis.h"
#include "batch/analysis_text.h"
#include "batch/chart_export.h"
#include "batch/command_line.h"
#include "batch/csv_writer.h"
#include "batch/json_output.h"
#include "batch/output_files.h"
#include "batch/results_writer.h"
#include "batch/system_stream.h"

namespace talpore {
namespace {

// Everything that is to be written, made before the first file is touched, so that a
// refusal or an error leaves no output at all.
struct PendingOutput {
  std::string stdoutText;
  std::vector<std::pair<std::string, std::string>> textFiles;  // path, content
  // Pointers into the caller's list of charts, not copies: that list must neither go away nor grow
  // until WriteAll has returned.
  std::vector<std::pair<std::string, const Framebuffer*>> charts;
};

std::string InFolder(const std::string& folder, const std::string& name) {
  return (std::filesystem::path(folder) / name).string();
}

int Fail(const Texts& t, const std::string& path) {
  std::fputs(t(TextId::AnalyzeWriteFailed, {path}).c_str(), stderr);
  return kExitWriteFailed;
}

int WriteAll(const AnalyzeRequest& request, const PendingOutput& pending) {
  const Texts& t = TextsOf(request);
  // A folder that cannot be made is a bad argument, found before any file is written.
  const std::pair<const char*, const std::optional<std::string>*> folders[] = {
      {"--out", &request.outDirectory}, {"--charts", &request.chartsDirectory}};
  for (const auto& [option, folder] : folders) {
    if (*folder && !MakeFolder(**folder)) {
      std::fputs(t(TextId::AnalyzeFolderFailed, {option, **folder}).c_str(), stderr);
      return kExitBadArgument;
    }
  }
  // The charts first: the JSON that names them is made visible after them.
  OutputFiles files;
  for (const auto& [path, frame] : pending.charts) {
    if (!files.StagePng(path, *frame)) return Fail(t, path);
  }
  for (const auto& [path, text] : pending.textFiles) {
    if (!files.StageText(path, text)) return Fail(t, path);
  }
  // A failed staging knows its own path; a failed commit may concern any staged file, so the path
  // is asked of files.
  if (!files.Commit()) return Fail(t, files.failedPath());
  if (!pending.stdoutText.empty()) {
    // Output to stdout is buffered, so a full disk may show only at the flush: both the count and
    // the flush are tested.
    if (std::fwrite(pending.stdoutText.data(), 1, pending.stdoutText.size(), stdout) !=
            pending.stdoutText.size() ||
        std::fflush(stdout) != 0) {
      std::fputs(std::string(t(TextId::AnalyzeStdoutFailed)).c_str(), stderr);
      return kExitWriteFailed;
    }
  }
  return kExitDone;
}

}  // namespace

int RunAnalyzeCommand(const std::vector<std::string>& arguments) {
  const ParsedCommandLine parsed = ParseAnalyzeCommandLine(arguments);
  // An int here is a finished run, not only a failure: --help ends with kExitDone this way.
  if (const int* code = std::get_if<int>(&parsed.outcome)) return *code;
  const AnalyzeRequest& request = std::get<AnalyzeRequest>(parsed.outcome);
  if (request.systemsPath) return RunSystemStream(request, arguments);

  const auto outcome = RunSeededAnalyses(request);
  if (const Refusal* refusal = std::get_if<Refusal>(&outcome)) {
    std::fprintf(stderr, "talpore analyze: %s: %s\n", refusal->option.c_str(),
                 refusal->reason.c_str());
    return kExitRefused;
  }
  const AnalysisResults& results = std::get<AnalysisResults>(outcome);

  PendingOutput pending;
  std::vector<ChartImage> charts;
  ChartPaths chartPaths;
  // Done before any text is made, since the texts below are given the paths collected here.
  if (request.chartsDirectory) {
    charts = PaintCharts(results);
    for (const ChartImage& chart : charts) {
      const std::string path = InFolder(*request.chartsDirectory, chart.name + ".png");
      chartPaths[chart.name] = path;
      pending.charts.emplace_back(path, &chart.frame);
    }
  }
  // Without --out either format goes to standard output; with it, JSON makes the one file
  // analysis.json and CSV one file per table, and stdoutText stays empty.
  if (!request.outDirectory) {
    pending.stdoutText = StandardOutputText(results, chartPaths);
  } else if (request.format == OutputFormat::kJson) {
    pending.textFiles.emplace_back(InFolder(*request.outDirectory, "analysis.json"),
                                   ResultsText(results, chartPaths, request.fields));
  } else {
    for (CsvTableText& table : ResultsCsvText(results, request.fields)) {
      pending.textFiles.emplace_back(InFolder(*request.outDirectory, table.name + ".csv"),
                                     std::move(table.text));
    }
  }
  return WriteAll(request, pending);
}

}  // namespace talpore
