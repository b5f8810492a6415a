/*
 * Reads typed lines as numbers under a stricter grammar than the C library's. The Parse functions
 * skip leading blanks, require the whole remainder to match and convert a null-terminated copy, so
 * "inf", "0x10" or a trailing blank is refused. UnboundedValue checks no grammar and suits only
 * text already known to be well formed.
 */
#include "screens/convert.h"

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <limits>
#include <string>

namespace talpore {
namespace {

std::string_view SkipLeadingBlanks(std::string_view line) {
  std::size_t i = 0;
  while (i < line.size() && line[i] == ' ') ++i;
  return line.substr(i);
}

bool IsDigit(char c) { return std::isdigit(static_cast<unsigned char>(c)) != 0; }

// Length of the real number at the start of text by the grammar
// sign? (digits (. digits?)? | . digits) ([eE] sign? digits)?, or 0.
std::size_t RealLength(std::string_view text) {
  std::size_t i = 0;
  if (i < text.size() && (text[i] == '+' || text[i] == '-')) ++i;
  std::size_t digits = 0;
  while (i < text.size() && IsDigit(text[i])) ++i, ++digits;
  if (i < text.size() && text[i] == '.') {
    ++i;
    while (i < text.size() && IsDigit(text[i])) ++i, ++digits;
  }
  // Digits on both sides of the point count together, so "5." and ".5" pass while "." does not.
  if (digits == 0) return 0;
  if (i < text.size() && (text[i] == 'e' || text[i] == 'E')) {
    std::size_t j = i + 1;
    if (j < text.size() && (text[j] == '+' || text[j] == '-')) ++j;
    std::size_t expDigits = 0;
    while (j < text.size() && IsDigit(text[j])) ++j, ++expDigits;
    // An exponent mark without digits spoils the whole number: "2e" gives 0, not the length of its
    // "2".
    if (expDigits == 0) return 0;
    i = j;
  }
  return i;
}

// The mantissa's digits say whether the typed number is 0, whatever strtod made of it.
bool TypedZero(const std::string& number) {
  const std::size_t mantissaEnd = std::min(number.find_first_of("eE"), number.size());
  // "0.0e5" has its first non-zero digit at 4, past the mantissa's end at 3, so it is zero;
  // "1e-400" has one at 0 and is not.
  return number.find_first_of("123456789") >= mantissaEnd;
}

}  // namespace

std::optional<long> ParseInteger(std::string_view line) {
  const std::string_view text = SkipLeadingBlanks(line);
  std::size_t i = 0;
  if (i < text.size() && (text[i] == '+' || text[i] == '-')) ++i;
  const std::size_t firstDigit = i;
  while (i < text.size() && IsDigit(text[i])) ++i;
  if (i == firstDigit || i != text.size()) return std::nullopt;
  const std::string copy(text);
  // strtol leaves errno alone on success, so an old ERANGE must be cleared first.
  errno = 0;
  const long value = std::strtol(copy.c_str(), nullptr, 10);
  if (errno == ERANGE) return std::nullopt;
  return value;
}

std::optional<double> ParseReal(std::string_view line) {
  const std::string_view text = SkipLeadingBlanks(line);
  const std::size_t length = RealLength(text);
  if (length == 0 || length != text.size()) return std::nullopt;
  const std::string copy(text);
  const double value = std::strtod(copy.c_str(), nullptr);
  if (!std::isfinite(value)) return std::nullopt;
  return value;
}

RealEntry ParseRealEntry(std::string_view line) {
  const std::string_view text = SkipLeadingBlanks(line);
  const std::size_t length = RealLength(text);
  if (length == 0 || length != text.size()) return {};
  const std::string copy(text);
  const double value = std::strtod(copy.c_str(), nullptr);
  const double magnitude = std::fabs(value);
  // Tested before the range, so a typed 0 is not refused as too small; "-0" comes back as plain
  // 0.0.
  if (TypedZero(copy)) return {0.0, false};
  if (!(magnitude >= kSmallestEntryMagnitude && magnitude <= kLargestEntryMagnitude)) {
    return {std::nullopt, true};
  }
  return {value, false};
}

double UnboundedValue(std::string_view line) {
  const std::string copy(SkipLeadingBlanks(line));
  const double value = std::strtod(copy.c_str(), nullptr);
  // A non-zero number that underflows keeps its sign and stays non-zero, as "-1e-400" does. An
  // empty line counts as a typed zero, so copy[0] exists here.
  if (value == 0.0 && !TypedZero(copy)) {
    return std::copysign(std::numeric_limits<double>::denorm_min(), copy[0] == '-' ? -1.0 : 1.0);
  }
  return value;
}

}  // namespace talpore
