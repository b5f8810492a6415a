#include "locus/locus_sweep.h"

#include "numeric/roots.h"

namespace talpore {

Real LocusGain(int step, int sign, Real gainStep) {
  return static_cast<Real>(step * sign) * gainStep;
}

int ClosedLoopRoots(const TransferFunction& plant, Real gain, RandomSource& random,
                    RootSet& roots) {
  const CoeffArray den = ClosedLoopDenominator(plant, gain);
  const int m = plant.denDegree;
  if (!IsDegenerateClosedLoop(plant, gain)) return FindRoots(m, den, roots, random);
  // The leading coefficient may be a rounding residue rather than an exact zero, so
  // it is dropped here instead of being left to the root finder's stripping.
  CoeffArray lower{};
  for (int i = 0; i < m; ++i) lower[i] = den[i + 1];
  return FindRoots(m - 1, lower, roots, random);
}

void StoreLocusRow(int step, const RootSet& roots, int count, LocusTable& re, LocusTable& im,
                   LocusRootCounts& counts) {
  for (int j = 1; j <= count; ++j) {
    re[step][j] = roots.re[j];
    im[step][j] = roots.im[j];
  }
  counts[step] = count;
}

void SweepLocus(const TransferFunction& plant, Real gainStep, int sign, RandomSource& random,
                LocusTable& re, LocusTable& im, LocusRootCounts& counts) {
  RootSet roots;
  for (int k = 1; k <= kLocusSteps; ++k) {
    const int count = ClosedLoopRoots(plant, LocusGain(k, sign, gainStep), random, roots);
    StoreLocusRow(k, roots, count, re, im, counts);
  }
}

}  // namespace talpore
