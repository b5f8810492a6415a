#pragma once
// Lines in, one result per line out in the same order, the work spread over threads.
// At most a fixed window of lines is held at once, so memory stays flat for any input.
#include <cstdio>
#include <functional>
#include <string>
#include <string_view>

namespace talpore {

// Longer lines reach the work cut to kLongestLine + 1 bytes (the rest is dropped), so
// that it can tell them apart.
inline constexpr std::size_t kLongestLine = 1 << 16;

// The result for one line (without the line end); `number` counts from 1.
using LineWork = std::function<std::string(std::string_view line, long number)>;

struct OrderedLinesOutcome {
  bool readFailed = false;   // the input gave an error before its end
  bool writeFailed = false;  // the output refused a write; the rest was not done
};

// Runs `work` on `jobs` threads over the lines of `in` and writes each result, ended by
// '\n', to `out` in the order of the lines, as soon as it and those before it are done.
OrderedLinesOutcome MapLinesInOrder(std::FILE* in, std::FILE* out, int jobs,
                                    const LineWork& work);

}  // namespace talpore
