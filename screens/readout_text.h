#pragma once
// Numbers of the chart read-outs as text: six significant digits, the same in every run,
// never "-0", "nan" or "inf".
#include <string>

namespace talpore {

// Six significant digits in the shorter of fixed and exponent form ("1.41421",
// "-0.5", "2.5e-07"); a non-finite value reads "--".
std::string ReadoutNumber(double value);

// re ± j·im, each part as ReadoutNumber ("-1 + j1.41421", "-2").
std::string ReadoutComplex(double re, double im);

}  // namespace talpore
