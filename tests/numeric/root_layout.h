#pragma once
// Checks shared by the root tests: finite values and the layout of complex pairs.
#include <gtest/gtest.h>

#include <cmath>

#include "numeric/types.h"

namespace talpore::testing {

// Every root finite; a root with a nonzero imaginary part has a positive one and is
// followed by its exact conjugate.
inline ::testing::AssertionResult HasPairedLayout(const talpore::RootSet& roots, int first,
                                                  int last) {
  for (int i = first; i <= last; ++i) {
    if (!std::isfinite(roots.re[i]) || !std::isfinite(roots.im[i]))
      return ::testing::AssertionFailure() << "root " << i << " is not finite";
    if (roots.im[i] == 0.0) continue;
    if (roots.im[i] < 0.0 || i == last || roots.re[i + 1] != roots.re[i] ||
        roots.im[i + 1] != -roots.im[i])
      return ::testing::AssertionFailure() << "root " << i << " is not a pair stored + then -";
    ++i;
  }
  return ::testing::AssertionSuccess();
}

}  // namespace talpore::testing
