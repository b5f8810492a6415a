#pragma once
// Text-to-number conversion of typed lines: the whole line must be the number;
// leading blanks are allowed, anything else around it (trailing blanks included) fails.
#include <optional>
#include <string_view>

namespace talpore {

std::optional<long> ParseInteger(std::string_view line);
// Any decimal or exponent notation: 5, -0.01, .5, 1E-2, 2.5e+3. Overflow fails.
std::optional<double> ParseReal(std::string_view line);

// The magnitudes a typed coefficient, gain, pulsation, amplitude or duration may have,
// besides 0. The analyses multiply such numbers together: D + H·N, the seventh power of
// a pulsation times a coefficient, residues over products of pole differences, seven
// poles of an output transform. With every factor within 1E±30 these stay well inside a
// double's 1E±308, so no screen meets an overflow; the bounds still hold every value a
// control course needs.
constexpr double kSmallestEntryMagnitude = 1E-30;
constexpr double kLargestEntryMagnitude = 1E+30;

struct RealEntry {
  std::optional<double> value;  // the number, when the line is one and lies in the domain
  bool outOfDomain = false;     // the line is a number, but too large or too small
};
// A typed number as ParseReal reads it, refused when its magnitude lies outside the
// domain; a number so small that it converts to 0 (1E-400) is refused too, not taken as 0.
RealEntry ParseRealEntry(std::string_view line);

// The value of a typed number as if there were no domain: beyond a double's range it is
// ±infinity, a non-zero number that a double rounds to 0 keeps its sign as the smallest
// double. Only for lines that are a number (ParseRealEntry gave a value or outOfDomain).
double UnboundedValue(std::string_view line);

// The line about the domain is due only where the domain is the bound in force: the line
// is a number outside it that the question's own rule would take. A number the question
// refuses anyway (2000 where at most 1000 is asked, -1E31 where > 0 is) is refused
// without a word, as every other refused answer.
template <typename Accepts>
bool DomainIsTheBound(const RealEntry& entry, std::string_view line, Accepts accepts) {
  return entry.outOfDomain && accepts(UnboundedValue(line));
}

}  // namespace talpore
