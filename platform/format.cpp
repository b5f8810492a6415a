#include "platform/format.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <string>

#include "platform/shortest_scientific.h"

namespace talpore {
namespace {

// Bounds that keep a bad caller from asking for megabytes of blanks or zeros; a double
// has no significant digit beyond the 340th decimal anyway.
constexpr int kMaxWidth = 400;
constexpr int kMaxDecimals = 400;

// |x| as its shortest round-trip decimal digits d0 d1 d2 ... with x = d0.d1d2... * 10^exponent.
// Rounding this decimal form (not the binary value) is what makes 2.675 round to 2.68,
// the way a user reading the number expects.
struct DecimalDigits {
  std::string digits;
  int exponent = 0;
};

DecimalDigits ShortestDigits(double magnitude) {
  DecimalDigits out;
  if (magnitude == 0.0) {
    out.digits.assign(1, '0');
    return out;
  }
#if defined(__cpp_lib_to_chars)
  char buffer[64];
  const auto result =
      std::to_chars(buffer, buffer + sizeof buffer, magnitude, std::chars_format::scientific);
  const std::string text(buffer, result.ptr);
#else
  const std::string text = ShortestScientific(magnitude);
#endif
  const auto e = text.find('e');
  for (std::size_t i = 0; i < e; ++i) {
    if (text[i] != '.') out.digits += text[i];
  }
  out.exponent = std::stoi(text.substr(e + 1));
  return out;
}

// Keeps the first `count` digits, rounding half away from zero on the next one.
// Returns true when the rounding carried into a new leading digit ("999" -> "1000").
bool RoundToDigits(std::string& digits, int count) {
  if (count < 0) {
    digits.clear();
    return false;
  }
  const bool roundUp = static_cast<int>(digits.size()) > count && digits[count] >= '5';
  digits.resize(count, '0');
  if (!roundUp) return false;
  for (int i = count - 1; i >= 0; --i) {
    if (digits[i] != '9') {
      ++digits[i];
      return false;
    }
    digits[i] = '0';
  }
  digits.insert(digits.begin(), '1');
  return true;
}

std::string RightJustify(std::string text, int width) {
  width = std::clamp(width, 0, kMaxWidth);
  if (static_cast<int>(text.size()) < width) text.insert(0, width - text.size(), ' ');
  return text;
}

bool AllZero(const std::string& digits) {
  return std::all_of(digits.begin(), digits.end(), [](char c) { return c == '0'; });
}

// A value no formula should produce fills its field with asterisks, as a field that
// cannot hold its number does: never "NaN" or "Inf" on a screen.
std::string UnrepresentableText(int width) {
  return std::string(static_cast<std::size_t>(std::clamp(width, 8, kMaxWidth)), '*');
}

// From here on the fixed form would show digits a double does not hold and spill over
// its row, so the value goes in scientific notation instead.
constexpr double kLargestFixed = 1E15;
constexpr int kNarrowestScientificFallback = 10;

// The scientific text with `decimals` decimals (no point when 0) and its exponent.
std::string ScientificText(double x, int decimals, int& exponentOut) {
  DecimalDigits d = ShortestDigits(std::fabs(x));
  if (RoundToDigits(d.digits, 1 + decimals)) {
    d.digits.pop_back();
    ++d.exponent;
  }
  if (AllZero(d.digits)) d.exponent = 0;
  std::string text(1, (std::signbit(x) && !AllZero(d.digits)) ? '-' : ' ');
  text += d.digits[0];
  if (decimals > 0) {
    text += '.';
    text += d.digits.substr(1);
  }
  text += 'E';
  text += d.exponent < 0 ? '-' : '+';
  std::string exponent = std::to_string(std::abs(d.exponent));
  if (exponent.size() < 2) exponent.insert(0, 1, '0');
  text += exponent;
  exponentOut = d.exponent;
  return text;
}

}  // namespace

std::string FormatFixed(double x, int width, int decimals) {
  if (!std::isfinite(x)) return RightJustify(UnrepresentableText(width), width);
  if (std::fabs(x) >= kLargestFixed) {
    return FormatScientific(x, std::max(width, kNarrowestScientificFallback));
  }
  decimals = std::clamp(decimals, 0, kMaxDecimals);
  DecimalDigits d = ShortestDigits(std::fabs(x));
  // Digits weigh 10^(exponent - i); keep those down to 10^-decimals.
  int integerDigits = d.exponent + 1;
  if (RoundToDigits(d.digits, integerDigits + decimals)) ++integerDigits;
  // Put the kept digits at their places: integerDigits before the point, decimals after.
  std::string places = d.digits;
  if (integerDigits < 0) places.insert(0, -integerDigits, '0');
  const int before = std::max(integerDigits, 0);
  places.resize(before + decimals, '0');
  std::string text;
  if (std::signbit(x) && !AllZero(places)) text += '-';
  if (before == 0) text += '0';
  text.append(places, 0, before);
  if (decimals > 0) {
    text += '.';
    text.append(places, before);
  }
  return RightJustify(text, width);
}

std::string FormatScientific(double x, int width) {
  if (!std::isfinite(x)) return RightJustify(UnrepresentableText(width), width);
  const int decimals = std::max(1, std::min(width, kMaxWidth) - 7);
  int exponent = 0;
  std::string text = ScientificText(x, decimals, exponent);
  // A three-digit exponent takes the place of the last decimal, so the field keeps its
  // width and neighbouring columns never merge.
  if (std::abs(exponent) >= 100) text = ScientificText(x, decimals - 1, exponent);
  return RightJustify(text, std::max(width, 8));
}

std::string FormatInteger(long long n, int width) { return RightJustify(std::to_string(n), width); }

}  // namespace talpore
