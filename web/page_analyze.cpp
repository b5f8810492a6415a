// The page's export: `talpore analyze` compiled on its own, fetched only when the user
// first exports, so the program's first screen does not wait for it. Stateless: the
// script passes the arguments and frees the text returned.
#include <emscripten.h>

#include <cstdlib>
#include <cstring>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "batch/analysis_text.h"
#include "batch/command_line.h"

extern "C" {

// `arguments`: a JSON array of the arguments after "talpore analyze". Returns the JSON
// object {"exit_code", "text"}: the standard output, or on a refusal its reason.
EMSCRIPTEN_KEEPALIVE char* talpore_analyze(const char* arguments) {
  using namespace talpore;
  const auto list = nlohmann::json::parse(arguments, nullptr, false);
  std::vector<std::string> args;
  if (list.is_array()) {
    for (const auto& item : list) {
      if (item.is_string()) args.push_back(item.get<std::string>());
    }
  }
  nlohmann::json result = {{"exit_code", kExitBadArgument}, {"text", ""}};
  const ParsedCommandLine parsed = ParseAnalyzeCommandLine(args);
  if (const int* code = std::get_if<int>(&parsed.outcome)) {
    result["exit_code"] = *code;
  } else {
    const auto outcome = RunSeededAnalyses(std::get<AnalyzeRequest>(parsed.outcome));
    if (const Refusal* refusal = std::get_if<Refusal>(&outcome)) {
      result = {{"exit_code", kExitRefused}, {"text", refusal->option + ": " + refusal->reason}};
    } else {
      result = {{"exit_code", kExitDone},
                {"text", StandardOutputText(std::get<AnalysisResults>(outcome), {})}};
    }
  }
  const std::string text = result.dump();
  char* copy = static_cast<char*>(std::malloc(text.size() + 1));
  if (copy) std::memcpy(copy, text.c_str(), text.size() + 1);
  return copy;
}

}  // extern "C"
