/*
 * Turns a system type or an expansion term's kind into the fixed word the outputs print; a
 * negative system type takes the default branch, as one above 2 does.
 */
#include "batch/output_names.h"

namespace talpore {

const char* GainKindName(int systemType) {
  switch (systemType) {
    case 0:
      return "static";
    case 1:
      return "velocity";
    case 2:
      return "acceleration";
    default:
      return "low_order_ratio";
  }
}

const char* TermKindName(ExpansionTerm::Kind kind) {
  switch (kind) {
    case ExpansionTerm::Kind::kDirect:
      return "direct";
    case ExpansionTerm::Kind::kRealPole:
      return "real_pole";
    case ExpansionTerm::Kind::kComplexPair:
      break;
  }
  return "complex_pair";
}

}  // namespace talpore
