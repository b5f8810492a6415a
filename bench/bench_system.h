#pragma once
// The seventh-order system the batch and read-out benchmarks share, so their figures
// compare.
#include "model/transfer_function.h"

namespace talpore {

// (0.5s³ - s² + 2s + 3) / ((s² + s + 4.25)(s + 1)(s² + 4s + 4.09)(s + 20)(s + 0.1))
inline TransferFunction SeventhOrderSystem() {
  TransferFunction g;
  g.numDegree = 3;
  g.num = {0.5, -1, 2, 3};
  g.denDegree = 7;
  g.den = {1, 26.1, 139.94, 393.964, 745.0955, 857.53975, 426.33325, 34.765};
  return g;
}

}  // namespace talpore
