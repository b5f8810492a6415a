#pragma once
// Numbers of the machine-readable output: shortest text that reads back to the same
// double (std::to_chars), never rounded for looks.
#include <string>

namespace talpore {

// Room for any double's shortest text.
inline constexpr int kShortestTextRoom = 32;

// Writes the text at `first` (kShortestTextRoom bytes) and returns its end: the bytes of
// std::to_chars, with a quick path for the small whole numbers (0 above all) that the
// outputs hold by the thousand.
char* WriteShortest(double value, char* first);

// Finite values only; "inf", "-inf" or "nan" otherwise, which the writers never pass.
std::string ShortestText(double value);

// The same text without floating-point std::to_chars, which the web page's C++ library
// lacks: built from the shortest scientific form.
std::string ShortestTextFromScientific(double value);

}  // namespace talpore
