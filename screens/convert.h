#pragma once
// Text-to-number conversion of typed lines: the whole line must be the number;
// leading blanks are allowed, anything else around it (trailing blanks included) fails.
#include <optional>
#include <string_view>

namespace talpore {

std::optional<long> ParseInteger(std::string_view line);
// Any decimal or exponent notation: 5, -0.01, .5, 1E-2, 2.5e+3. Overflow fails.
std::optional<double> ParseReal(std::string_view line);

}  // namespace talpore
