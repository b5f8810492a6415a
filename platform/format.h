#pragma once
// The number formats of every text screen and chart caption.
#include <string>

namespace talpore {

// Fixed notation, `decimals` decimals (no point when 0), right-justified in `width`
// columns, wider when needed. A magnitude of 1E15 or more, whose fixed digits a double
// does not hold, is written in scientific notation in max(width, 10) columns instead.
std::string FormatFixed(double x, int width, int decimals);
// Scientific notation: a blank or "-", one digit, the point, max(1, width - 7) decimals,
// "E", the exponent's sign and two digits, right-justified in width. A three-digit
// exponent takes the last decimal's place (with one decimal only, the point goes too),
// so the text never grows past max(width, 8).
std::string FormatScientific(double x, int width);
// NaN and infinities are written as asterisks filling max(width, 8) columns.
// An integer in its fewest columns, or right-justified in width.
std::string FormatInteger(long long n, int width = 0);

}  // namespace talpore
