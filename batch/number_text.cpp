#include "batch/number_text.h"

#include <charconv>
#include <cmath>

namespace talpore {

char* WriteShortest(double value, char* first) {
  // Below 10^4 a whole number's digits are never longer than its scientific form
  // ("1e+04"), so to_chars writes them as the integer.
  if (value == std::trunc(value) && std::fabs(value) < 1e4 && !(value == 0 && std::signbit(value)))
    return std::to_chars(first, first + kShortestTextRoom, static_cast<int>(value)).ptr;
  return std::to_chars(first, first + kShortestTextRoom, value).ptr;
}

std::string ShortestText(double value) {
  char buffer[kShortestTextRoom];
  return std::string(buffer, WriteShortest(value, buffer));
}

}  // namespace talpore
