#pragma once
// `talpore analyze --systems FILE`: one system a line in (a JSON object), one JSON
// result a line out, in the same order, the lines spread over threads.
#include <string>
#include <string_view>
#include <vector>

#include "batch/analyze_request.h"

namespace talpore {

// Some line was malformed or refused: its result line says why.
inline constexpr int kExitSomeLineFailed = 5;

// What every line gets from the command line: its options but --systems and --jobs.
struct StreamOptions {
  std::vector<std::pair<std::string, std::vector<std::string>>> options;  // name, values
};

StreamOptions StreamOptionsOf(const std::vector<std::string>& arguments);

// The result line for one input line (without its end): the document on one line with
// "id" first, or {"id", "line", "exit_code", "error"} with the words of a single run's
// message. `failed` tells which.
std::string AnalyzeLine(std::string_view line, long number, const StreamOptions& options,
                        bool& failed);

// The first line of a single run's message, without the command's name: the words a
// result line (or a Python exception) gives.
std::string MessageReason(const std::string& message);

// The whole stream; the exit code.
int RunSystemStream(const AnalyzeRequest& request, const std::vector<std::string>& arguments);

}  // namespace talpore
