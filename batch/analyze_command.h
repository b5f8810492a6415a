#pragma once
// `talpore analyze ...`: every analysis from the command line, machine-readable output
// and chart export. Exit codes: 0 done, 2 bad argument, 4 refused request, 1 a file
// that could not be written.
#include <string>
#include <vector>

namespace talpore {

inline constexpr int kExitWriteFailed = 1;

// `arguments` are those after "analyze".
int RunAnalyzeCommand(const std::vector<std::string>& arguments);

}  // namespace talpore
