/*
 * Formats doubles for display, handling special values before snprintf sees them.
 */
#include "screens/readout_text.h"

#include <cmath>
#include <cstdio>

namespace talpore {

std::string ReadoutNumber(double value) {
  if (!std::isfinite(value)) return "--";
  if (value == 0) return "0";  // also -0
  char text[32];
  std::snprintf(text, sizeof text, "%.6g", value);
  return text;
}

std::string ReadoutComplex(double re, double im) {
  if (im == 0) return ReadoutNumber(re);
  // The sign goes before j, so only the magnitude follows: im -2 reads " - j2".
  return ReadoutNumber(re) + (im < 0 ? " - j" : " + j") + ReadoutNumber(std::fabs(im));
}

}  // namespace talpore
