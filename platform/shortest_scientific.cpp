#include "platform/shortest_scientific.h"

#include <cstdio>
#include <cstdlib>
#include <string>

namespace talpore {
namespace {

// 17 significant digits always read back as the same double.
constexpr int kMaxPrecision = 16;

struct Scientific {
  bool negative = false;
  std::string digits;  // significant digits, no point
  int exponent = 0;
};

Scientific Split(const std::string& text) {
  Scientific s;
  std::size_t at = 0;
  if (text[at] == '-') {
    s.negative = true;
    ++at;
  }
  const std::size_t e = text.find('e');
  for (; at < e; ++at) {
    if (text[at] != '.') s.digits += text[at];
  }
  s.exponent = std::atoi(text.c_str() + e + 1);
  return s;
}

std::string Join(const Scientific& s) {
  std::string text = s.negative ? "-" : "";
  text += s.digits[0];
  if (s.digits.size() > 1) text += "." + s.digits.substr(1);
  char exponent[16];
  std::snprintf(exponent, sizeof exponent, "e%c%02d", s.exponent < 0 ? '-' : '+',
                std::abs(s.exponent));
  return text + exponent;
}

// One unit more (up) or less in the last digit of the magnitude, keeping the length.
Scientific Step(Scientific s, bool up) {
  std::string& d = s.digits;
  int i = static_cast<int>(d.size()) - 1;
  if (up) {
    while (i >= 0 && d[i] == '9') d[i--] = '0';
    if (i >= 0) {
      ++d[i];
    } else {  // 9.99 -> 10.00: one more place before the point
      d.insert(d.begin(), '1');
      d.pop_back();
      ++s.exponent;
    }
  } else {
    while (i >= 0 && d[i] == '0') d[i--] = '9';
    --d[i];
    if (d[0] == '0') {  // 1.00 -> 0.999: the next form down has a place more after the point
      d.erase(d.begin());
      d.push_back('9');
      --s.exponent;
    }
  }
  return s;
}

bool ReadsBack(const std::string& text, double x) {
  return std::strtod(text.c_str(), nullptr) == x;
}

}  // namespace

std::string ShortestScientific(double x) {
  char buffer[48];
  for (int precision = 0; precision < kMaxPrecision; ++precision) {
    std::snprintf(buffer, sizeof buffer, "%.*e", precision, x);
    const std::string nearest = buffer;
    if (ReadsBack(nearest, x)) return nearest;
    // Beside a power of two the rounding interval is lopsided: the nearest form may fall
    // just outside on the narrow side while its neighbour on the wide side is inside.
    const double value = std::strtod(buffer, nullptr);
    const bool towardsZero = (value < x) == (x < 0);
    const Scientific s = Split(nearest);
    if (s.digits == "0") continue;
    const std::string other = Join(Step(s, !towardsZero));
    if (ReadsBack(other, x)) return other;
  }
  std::snprintf(buffer, sizeof buffer, "%.*e", kMaxPrecision, x);
  return buffer;
}

}  // namespace talpore
