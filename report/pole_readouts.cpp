#include "report/pole_readouts.h"

#include <cmath>

namespace talpore {

PoleReadouts ComputePoleReadouts(const RootSet& poles, int count) {
  PoleReadouts r;
  for (int i = 1; i <= count; ++i) {
    const double sigma = poles.re[i];
    r.timeConstant[i] = sigma == 0.0 ? Readout::Infinite() : Readout::Of(1.0 / std::fabs(sigma));
    for (int j = 1; j <= count; ++j) {
      if (poles.re[j] == poles.re[i] && poles.im[j] == poles.im[i]) ++r.multiplicity[i];
    }
    // Of two equal real parts the pair is the one that rings: it is named before a real pole.
    const bool better = r.dominant == 0 || sigma > poles.re[r.dominant] ||
                        (sigma == poles.re[r.dominant] && poles.im[i] > poles.im[r.dominant]);
    if (poles.im[i] >= 0.0 && better) r.dominant = i;
  }
  if (r.dominant != 0) r.dominantIsPair = poles.im[r.dominant] != 0.0;
  return r;
}

}  // namespace talpore
