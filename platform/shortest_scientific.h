#pragma once
// The shortest scientific form of a double that reads back as the same double, as
// std::to_chars(..., chars_format::scientific) writes it ("1.5e-07"), for C++ libraries
// whose to_chars has no floating-point overloads.
#include <string>

namespace talpore {

// For a finite x. Among equally short forms the one nearest to x.
std::string ShortestScientific(double x);

}  // namespace talpore
