#pragma once
// Invariants on what the time analysis left in the model, beyond what the screens showed.
#include <cmath>
#include <string>

#include "fuzz/fuzz_checks.h"
#include "model/system_model.h"

namespace talpore::fuzz {

inline void CheckFinite(double v, const char* what, int index) {
  if (!std::isfinite(v)) Fail(what, "entry " + std::to_string(index));
}

// An expansion the program calls valid has finite coefficients. Samples and frequency
// values may overflow: the screens refuse those with a message, and the screen and chart
// checks see whether anything non-finite was shown.
inline void CheckTimeResults(const SystemModel& model) {
  if (!model.residuesValid) return;
  CheckFinite(model.directTerm, "a non-finite direct term", 0);
  for (int i = 1; i <= model.realPoleCount; ++i)
    for (int k = 1; k <= model.realMultiplicity[i]; ++k)
      CheckFinite(model.realResidues[i][k], "a non-finite real-pole residue", i);
  for (int i = 1; i <= model.complexPoleCount; ++i)
    for (int k = 1; k <= model.complexMultiplicity[i]; ++k) {
      CheckFinite(model.complexResidues[i][k].re, "a non-finite pair residue", i);
      CheckFinite(model.complexResidues[i][k].im, "a non-finite pair residue", i);
    }
}

}  // namespace talpore::fuzz
