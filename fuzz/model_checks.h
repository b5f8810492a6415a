#pragma once
// Invariants on what the analyses left in the model, beyond what the screens showed.
#include <cmath>
#include <string>

#include "fuzz/fuzz_checks.h"
#include "model/system_model.h"

namespace talpore::fuzz {

inline void CheckFinite(double v, const char* what, int index) {
  if (!std::isfinite(v)) Fail(what, "entry " + std::to_string(index));
}

// The residues a valid expansion gave and the samples drawn from them.
inline void CheckTimeResults(const SystemModel& model) {
  if (model.residuesValid) {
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
  for (int i = 0; i < model.sampleCount; ++i) {
    CheckFinite(model.sampleTimes[i], "a non-finite sample time", i);
    CheckFinite(model.sampleOutputs[i], "a non-finite sample of the output", i);
  }
}

inline void CheckFrequencyResults(const SystemModel& model) {
  for (int i = 1; i <= model.freqPointCount; ++i) {
    CheckFinite(model.freqPulsation[i], "a non-finite pulsation", i);
    CheckFinite(model.freqMagnitudeDb[i], "a non-finite magnitude", i);
    CheckFinite(model.freqPhase[i], "a non-finite phase", i);
  }
}

}  // namespace talpore::fuzz
