// d·10^e read from its decimal text: the one correctly rounded conversion there is.
#include "numeric/decimal.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "numeric/portable_math.h"

namespace talpore {

double DecimalValue(long long digits, int exponent) {
  char text[48];
  std::snprintf(text, sizeof text, "%llde%d", digits, exponent);
  return std::strtod(text, nullptr);
}

int DecimalLogIntegerPart(double m) {
  // floor(log10 m) first: the largest k with 10^k ≤ m, 10^k as its nearest double.
  int k = static_cast<int>(std::floor(portable::Log10(m)));
  for (int guard = 0; guard < 4 && DecimalValue(1, k + 1) <= m; ++guard) ++k;
  for (int guard = 0; guard < 4 && DecimalValue(1, k) > m; ++guard) --k;
  // Truncation toward zero differs from the floor below 1, except at a power of ten.
  if (m < 1.0 && DecimalValue(1, k) != m) ++k;
  return k;
}

}  // namespace talpore
