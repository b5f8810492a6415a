#pragma once
// The command line of `talpore analyze`, parsed by CLI11.
#include <string>
#include <variant>
#include <vector>

#include "batch/analyze_request.h"

namespace talpore {

inline constexpr int kExitDone = 0;
inline constexpr int kExitBadArgument = 2;
inline constexpr int kExitRefused = 4;

// Printed by `talpore --version`; the JSON documents carry kOutputVersion.
inline constexpr const char* kProgramVersion = "1.0.0";
inline constexpr int kOutputVersion = 2;

// What to do after parsing: the request, or an exit code with the text already printed
// (--help on stdout and code 0; a bad argument on stderr and code 2).
struct ParsedCommandLine {
  std::variant<AnalyzeRequest, int> outcome;
};

// `arguments` are those after "analyze". With `message`, what would go to stderr goes
// there instead.
ParsedCommandLine ParseAnalyzeCommandLine(const std::vector<std::string>& arguments,
                                          std::string* message = nullptr);

// "1 2.5 -3" or "1,2.5,-3": coefficients from the highest power down.
// Empty when a coefficient does not convert, there are none or more than 8, or the
// first is 0.
std::optional<std::pair<int, CoeffArray>> ParsePolynomial(const std::string& text);

}  // namespace talpore
