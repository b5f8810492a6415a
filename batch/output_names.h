#pragma once
// The names the JSON and CSV outputs give to kinds of things, kept in one place so the two
// outputs spell them alike.
#include "batch/analysis.h"

namespace talpore {

// "static", "velocity" or "acceleration" for a system of type 0, 1, 2; "low_order_ratio"
// otherwise (derivative actions, or a type beyond 2).
const char* GainKindName(int systemType);

// "direct", "real_pole" or "complex_pair".
const char* TermKindName(ExpansionTerm::Kind kind);

}  // namespace talpore
