// Typed lines into the number conversions, against a reference built from the grammar
// (std::regex) and the standard library's exact converter (std::from_chars); the entry of
// a typed number takes exactly the numbers of the domain, with the value ParseReal gives.
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <regex>
#include <string>
#include <string_view>

#include "fuzz/fuzz_checks.h"
#include "screens/convert.h"

namespace {

using talpore::fuzz::Fail;

// Leading blanks are allowed, nothing else around the number.
const std::regex kRealGrammar(" *[+-]?([0-9]+(\\.[0-9]*)?|\\.[0-9]+)([eE][+-]?[0-9]+)?");
const std::regex kIntegerGrammar(" *[+-]?[0-9]+");

// The number's text without the blanks and the plus sign from_chars does not take.
std::string Digits(std::string_view line) {
  std::string text(line.substr(line.find_first_not_of(' ')));
  if (text[0] == '+') text.erase(0, 1);
  return text;
}

bool SameReal(double a, double b) { return std::memcmp(&a, &b, sizeof a) == 0; }

void CheckReal(const std::string& line) {
  const auto value = talpore::ParseReal(line);
  const bool grammatical = std::regex_match(line, kRealGrammar);
  if (value && !grammatical) Fail("ParseReal took a line outside the grammar", line);
  if (value && !std::isfinite(*value)) Fail("ParseReal returned a non-finite value", line);
  if (!grammatical) return;
  const std::string digits = Digits(line);
  double reference = 0;
  const auto [end, error] =
      std::from_chars(digits.data(), digits.data() + digits.size(), reference);
  if (error == std::errc() && end != digits.data() + digits.size())
    Fail("the reference stopped early", line);
  if (error == std::errc()) {
    if (!value) Fail("ParseReal refused a number of ordinary size", line);
    if (!SameReal(*value, reference)) Fail("ParseReal's value differs from from_chars", line);
  } else if (value && std::fabs(*value) >= std::numeric_limits<double>::min()) {
    // from_chars refuses both overflow and underflow; only underflow may be taken.
    Fail("ParseReal took a number beyond the range of a real", line);
  }
  if (value) {
    char text[64];
    const auto written = std::to_chars(text, text + sizeof text, *value);
    const auto again = talpore::ParseReal(std::string_view(text, written.ptr - text));
    if (!again || !SameReal(*again, *value)) Fail("the shortest form does not convert back", line);
  }
}

// Whether the mantissa of a grammatical line has a non-zero digit.
bool TypedNonZero(const std::string& digits) {
  for (char c : digits) {
    if (c == 'e' || c == 'E') return false;
    if (c >= '1' && c <= '9') return true;
  }
  return false;
}

void CheckEntry(const std::string& line) {
  const talpore::RealEntry entry = talpore::ParseRealEntry(line);
  if (entry.value && entry.outOfDomain) Fail("an entry both taken and out of its domain", line);
  if (!std::regex_match(line, kRealGrammar)) {
    if (entry.value || entry.outOfDomain) Fail("an entry that is no number was judged", line);
    return;
  }
  const auto real = talpore::ParseReal(line);
  const bool zero = !TypedNonZero(Digits(line));
  const double size = real ? std::fabs(*real) : HUGE_VAL;
  const bool inside =
      zero || (size >= talpore::kSmallestEntryMagnitude && size <= talpore::kLargestEntryMagnitude);
  if (inside != entry.value.has_value() || inside == entry.outOfDomain)
    Fail(inside ? "an entry of the domain refused" : "an entry beyond the domain taken", line);
  if (entry.value && (zero ? *entry.value != 0 : !SameReal(*entry.value, *real)))
    Fail("an entry's value differs from ParseReal's", line);
}

void CheckInteger(const std::string& line) {
  const auto value = talpore::ParseInteger(line);
  const bool grammatical = std::regex_match(line, kIntegerGrammar);
  if (value && !grammatical) Fail("ParseInteger took a line outside the grammar", line);
  if (!grammatical) return;
  const std::string digits = Digits(line);
  long reference = 0;
  const auto [end, error] =
      std::from_chars(digits.data(), digits.data() + digits.size(), reference);
  const bool fits = error == std::errc() && end == digits.data() + digits.size();
  if (fits != value.has_value()) Fail("ParseInteger and from_chars disagree on the range", line);
  if (value && *value != reference) Fail("ParseInteger's value differs from from_chars", line);
  // Both round a whole number to the nearest real.
  const auto real = talpore::ParseReal(line);
  if (value && (!real || *real != double(*value)))
    Fail("an integer line converts to a different real", line);
}

}  // namespace

// Far beyond the console's 255-character lines; longer ones only deepen std::regex's
// recursion.
constexpr std::size_t kLongestLine = 1024;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size > kLongestLine) return 0;
  const std::string line(reinterpret_cast<const char*>(data), size);
  CheckReal(line);
  CheckEntry(line);
  CheckInteger(line);
  return 0;
}
