#include "batch/number_text.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "platform/shortest_scientific.h"

namespace talpore {

char* WriteShortest(double value, char* first) {
  // Below 10^4 a whole number's digits are never longer than its scientific form
  // ("1e+04"), so to_chars writes them as the integer.
  if (value == std::trunc(value) && std::fabs(value) < 1e4 && !(value == 0 && std::signbit(value)))
    return std::to_chars(first, first + kShortestTextRoom, static_cast<int>(value)).ptr;
#if defined(__cpp_lib_to_chars)
  return std::to_chars(first, first + kShortestTextRoom, value).ptr;
#else
  const std::string text = ShortestTextFromScientific(value);
  return std::copy(text.begin(), text.end(), first);
#endif
}

std::string ShortestText(double value) {
  char buffer[kShortestTextRoom];
  return std::string(buffer, WriteShortest(value, buffer));
}

// std::to_chars's choice: the shortest digits written as %f or as %e, whichever is
// shorter, %f on a tie; %f of a whole number shows its exact digits. Never longer than
// the scientific form, so it fits in kShortestTextRoom.
std::string ShortestTextFromScientific(double value) {
  if (!std::isfinite(value)) return std::isnan(value) ? "nan" : value < 0 ? "-inf" : "inf";
  if (value == 0) return std::signbit(value) ? "-0" : "0";
  const std::string scientific = ShortestScientific(value);
  const std::string sign = value < 0 ? "-" : "";
  const std::size_t e = scientific.find('e');
  std::string digits;
  for (std::size_t i = sign.size(); i < e; ++i) {
    if (scientific[i] != '.') digits += scientific[i];
  }
  const int exponent = std::atoi(scientific.c_str() + e + 1);
  const int count = static_cast<int>(digits.size());
  std::string fixed;
  if (exponent >= count - 1) {
    std::array<char, 400> buffer{};
    std::snprintf(buffer.data(), buffer.size(), "%.0f", std::fabs(value));
    fixed = buffer.data();
  } else if (exponent >= 0) {
    fixed = digits.substr(0, exponent + 1) + "." + digits.substr(exponent + 1);
  } else {
    fixed = "0." + std::string(-exponent - 1, '0') + digits;
  }
  fixed = sign + fixed;
  return fixed.size() <= scientific.size() ? fixed : scientific;
}

}  // namespace talpore
