#include "batch/number_text.h"

#include <array>
#include <charconv>

namespace talpore {

std::string ShortestText(double value) {
  std::array<char, 32> buffer{};
  const auto [end, error] = std::to_chars(buffer.data(), buffer.data() + buffer.size(), value);
  if (error != std::errc()) return "nan";
  return std::string(buffer.data(), end);
}

}  // namespace talpore
