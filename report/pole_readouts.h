#pragma once
// Time constants, multiplicities and the dominant pole of a set of poles.
#include <array>

#include "numeric/readout.h"
#include "numeric/types.h"

namespace talpore {

struct PoleReadouts {
  // Entry i (1..count) belongs to pole i: 1/|σ| in seconds, infinite on the jw axis.
  std::array<Readout, 11> timeConstant{};
  // How many of the poles are this one: equal in both parts, as the root finder's
  // multiple-root test leaves them.
  std::array<int, 11> multiplicity{};
  // The pole with the largest real part (of a pair, the member with im > 0): the slowest
  // mode of a stable system, the fastest-growing of an unstable one; 0 when there is none.
  int dominant = 0;
  bool dominantIsPair = false;
};

PoleReadouts ComputePoleReadouts(const RootSet& poles, int count);

}  // namespace talpore
