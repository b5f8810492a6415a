#pragma once
// Numbers of the machine-readable output: shortest text that reads back to the same
// double (std::to_chars), never rounded for looks.
#include <string>

namespace talpore {

// Finite values only; "inf", "-inf" or "nan" otherwise, which the writers never pass.
std::string ShortestText(double value);

// The same text without floating-point std::to_chars, which the web page's C++ library
// lacks: built from the shortest scientific form.
std::string ShortestTextFromScientific(double value);

}  // namespace talpore
