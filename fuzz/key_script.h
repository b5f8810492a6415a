#pragma once
// Keystroke scripts that follow the program's dialogues, built from fuzz data: the data
// chooses the system, the analyses and every typed number, so the search spends its time
// inside the analyses instead of at refused menu answers. A script that falls out of step
// (a number asked again) is still a valid run.
#include <fuzzer/FuzzedDataProvider.h>

#include <cmath>
#include <cstdio>
#include <string>
#include <string_view>

namespace talpore::fuzz {

// The magnitudes a typed coefficient or gain is drawn from (beside 0 and small
// integers). Wide enough to reach overflow and underflow in the analyses.
constexpr int kTypedExponentLimit = 30;

// Typed text is echoed on the screen, where a typed "nan" or "inf" would pass for the
// program's own output: without the letters a and f neither can be typed.
inline std::string WithoutNonFiniteWords(std::string text) {
  for (char& c : text)
    if (c == 'a' || c == 'A' || c == 'f' || c == 'F') c = 'x';
  return text;
}

class KeyScript {
 public:
  explicit KeyScript(FuzzedDataProvider& data) : data_(data) {}

  void Line(std::string_view text) {
    keys_ += text;
    keys_ += '\n';
  }
  void Choice(int n) { Line(std::to_string(n)); }

  // A number as a user would type it.
  std::string Real() {
    char text[64];
    switch (data_.ConsumeIntegralInRange(0, 9)) {
      case 0:
        return "0";
      case 1:
      case 2:
      case 3:
        return std::to_string(data_.ConsumeIntegralInRange(-9, 9));
      case 4:
      case 5: {
        // One to four significant digits and a decimal exponent.
        const int mantissa = data_.ConsumeIntegralInRange(-9999, 9999);
        const int exponent =
            data_.ConsumeIntegralInRange(-kTypedExponentLimit, kTypedExponentLimit);
        std::snprintf(text, sizeof text, "%dE%d", mantissa, exponent);
        return text;
      }
      case 6:
      case 7:
        std::snprintf(text, sizeof text, "%.17g", data_.ConsumeFloatingPointInRange(-100.0, 100.0));
        return text;
      case 8: {
        // Any double the conversions can take, also far beyond the usual range.
        double v = data_.ConsumeFloatingPoint<double>();
        if (!std::isfinite(v)) v = std::copysign(1.7976931348623157e308, v);
        std::snprintf(text, sizeof text, "%.17g", v);
        return text;
      }
      default:
        return WithoutNonFiniteWords(data_.ConsumeRandomLengthString(24));
    }
  }
  std::string NonZeroReal() {
    const std::string text = Real();
    return text == "0" ? "1" : text;
  }
  std::string PositiveReal() {
    std::string text = NonZeroReal();
    if (!text.empty() && text[0] == '-') text.erase(0, 1);
    return text;
  }

  // Main-menu choice 1: degrees, coefficients, H, confirmed.
  void EnterSystem() {
    Choice(1);
    const int n = data_.ConsumeIntegralInRange(0, 7);
    Choice(n);
    Line(NonZeroReal());
    for (int i = 0; i < n; ++i) Line(Real());
    const int m = data_.ConsumeIntegralInRange(n == 0 ? 1 : n, 7);
    Choice(m);
    Line(NonZeroReal());
    for (int i = 0; i < m; ++i) Line(Real());
    Line(PositiveReal());
    Line("S");
  }

  int Pick(int low, int high) { return data_.ConsumeIntegralInRange(low, high); }
  bool Flip() { return data_.ConsumeBool(); }
  bool Exhausted() const { return data_.remaining_bytes() == 0; }

  // Ends the analysis and the program, whatever is still being asked.
  const std::string& Finish() {
    for (int i = 0; i < 8; ++i) Line("0");
    return keys_;
  }

 private:
  FuzzedDataProvider& data_;
  std::string keys_;
};

}  // namespace talpore::fuzz
