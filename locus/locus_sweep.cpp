#include "locus/locus_sweep.h"

#include <cmath>

#include "numeric/closed_form_roots.h"
#include "numeric/roots.h"

namespace talpore {

Real LocusGain(int step, int sign, Real gainStep) {
  return static_cast<Real>(step * sign) * gainStep;
}

namespace {

int RootsOf(int degree, const CoeffArray& p, RandomSource& random, RootSet& roots,
            FactorStarts* starts) {
  return starts ? FindRootsFrom(degree, p, roots, random, *starts)
                : FindRoots(degree, p, roots, random);
}

int ClosedLoopRootsOf(const TransferFunction& plant, Real gain, RandomSource& random,
                      RootSet& roots, FactorStarts* starts) {
  const CoeffArray den = ClosedLoopDenominator(plant, gain);
  const int m = plant.denDegree;
  if (!IsDegenerateClosedLoop(plant, gain)) return RootsOf(m, den, random, roots, starts);
  // The leading coefficient may be a rounding residue rather than an exact zero, so
  // it is dropped here instead of being left to the root finder's stripping.
  CoeffArray lower{};
  for (int i = 0; i < m; ++i) lower[i] = den[i + 1];
  return RootsOf(m - 1, lower, random, roots, starts);
}

// A step of a first- or second-order denominator in closed form, without the general
// finder's set-up; false for the steps it leaves to the finder (a lost leading
// coefficient, a root at the origin, two roots that may be one double root).
bool StoreClosedFormStep(const TransferFunction& plant, Real gain, RootSet& roots) {
  if (IsDegenerateClosedLoop(plant, gain)) return false;
  // ClosedLoopDenominator's sums, for the m + 1 coefficients there are.
  const int m = plant.denDegree, lag = m - plant.numDegree;
  CoeffArray den;
  for (int i = 0; i <= m; ++i) {
    den[i] = i < lag ? plant.den[i] : gain * plant.num[i - lag] + plant.den[i];
    if (!std::isfinite(den[i])) return false;
  }
  return den[0] != 0.0 && den[m] != 0.0 && StoreClosedFormRoots(den, m, roots, 1);
}

}  // namespace

int ClosedLoopRoots(const TransferFunction& plant, Real gain, RandomSource& random,
                    RootSet& roots) {
  return ClosedLoopRootsOf(plant, gain, random, roots, nullptr);
}

int ClosedLoopRoots(const TransferFunction& plant, Real gain, RandomSource& random, RootSet& roots,
                    FactorStarts& starts) {
  return ClosedLoopRootsOf(plant, gain, random, roots, &starts);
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
  if (plant.denDegree >= 1 && plant.denDegree <= 2) {
    FactorStarts none;
    for (int k = 1; k <= kLocusSteps; ++k) {
      const Real gain = LocusGain(k, sign, gainStep);
      const int count = StoreClosedFormStep(plant, gain, roots)
                            ? plant.denDegree
                            : ClosedLoopRoots(plant, gain, random, roots, none);
      StoreLocusRow(k, roots, count, re, im, counts);
    }
    return;
  }
  // Each step's search starts from the factors of the step before; the first from the
  // open-loop poles, which are the same in every run, and so is then the whole sweep.
  FactorStarts starts = FactorStartsFrom(roots, ClosedLoopRoots(plant, 0.0, random, roots));
  for (int k = 1; k <= kLocusSteps; ++k) {
    const int count = ClosedLoopRoots(plant, LocusGain(k, sign, gainStep), random, roots, starts);
    StoreLocusRow(k, roots, count, re, im, counts);
  }
}

}  // namespace talpore
