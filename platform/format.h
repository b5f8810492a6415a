#pragma once
// The number formats of every text screen and chart caption.
#include <string>

namespace talpore {

// Fixed notation, `decimals` decimals (no point when 0), right-justified in `width`
// columns, wider when needed.
std::string FormatFixed(double x, int width, int decimals);
// Scientific notation: a blank or "-", one digit, the point, max(1, width - 7) decimals,
// "E", the exponent's sign and two digits (three when needed), right-justified in width.
std::string FormatScientific(double x, int width);
// An integer in its fewest columns, or right-justified in width.
std::string FormatInteger(long long n, int width = 0);

}  // namespace talpore
