// F(jw) at the cursor's pulsation, and min over w of |1 + F(jw)| refined by golden section.
#include "frequency/frequency_readout.h"

#include <cmath>
#include <numbers>

#include "frequency/exact_response.h"
#include "numeric/portable_math.h"
#include "screens/readout_text.h"

namespace talpore {
namespace {

constexpr Real kDegrees = 180 / std::numbers::pi;
// Enough halvings by the golden ratio to shrink a grid step to a few ulps of log w.
constexpr int kGoldenSteps = 120;

// Example: F = -0.5 lies 0.5 away, and F = -1 gives 0.
Real DistanceToMinusOne(const Complex& v) { return portable::Hypot(1 + v.re, v.im); }

Real DistanceAt(const TransferFunction& f, Real pulsation) {
  return DistanceToMinusOne(ExactValueAt(f, pulsation));
}

// Golden-section search of the least distance on [log lo, log hi].
ModulusMargin RefineMinimum(const TransferFunction& f, Real lo, Real hi) {
  // About 0.618. Its square equals 1 minus itself, so when the interval shrinks, one of the two
  // inner points is again an inner point of the new one.
  const Real ratio = (std::sqrt(5.0) - 1) / 2;
  Real a = portable::Log(lo), b = portable::Log(hi);
  Real c = b - ratio * (b - a), d = a + ratio * (b - a);
  Real fc = DistanceAt(f, portable::Exp(c)), fd = DistanceAt(f, portable::Exp(d));
  // Ends early once rounding has made both ends equal.
  for (int step = 0; step < kGoldenSteps && b - a > 0; ++step) {
    if (fc <= fd) {
      // The least value lies left of d, so d becomes the right end and the old c takes its place
      // with its known distance. One new evaluation per step is enough. On [0, 1] the inner points
      // 0.382 and 0.618 become 0.236 and 0.382. The assignments must run in this order, since c is
      // overwritten next.
      b = d, d = c, fd = fc;
      c = b - ratio * (b - a);
      fc = DistanceAt(f, portable::Exp(c));
    } else {
      a = c, c = d, fc = fd;
      d = a + ratio * (b - a);
      fd = DistanceAt(f, portable::Exp(d));
    }
  }
  const Real w = fc <= fd ? portable::Exp(c) : portable::Exp(d);
  return {std::fmin(fc, fd), w};
}

}  // namespace

// A single evaluation feeds all fields, so they describe the same value. The magnitude comes from
// the complex value and not from the decibels, so it exists even when those are empty.
FrequencyReadout ReadFrequencyAt(const TransferFunction& f, Real pulsation) {
  const ExactFrequencyPoint p = EvaluateExactly(f, pulsation);
  FrequencyReadout r;
  r.pulsation = pulsation;
  r.magnitudeDb = p.magnitudeDb;
  r.magnitude = portable::Hypot(p.value.re, p.value.im);
  r.phase = p.phase;
  r.phaseDegrees = kDegrees * p.phase;
  r.value = p.value;
  r.distanceToMinusOne = DistanceToMinusOne(p.value);
  return r;
}

// Scans the grid for its closest point, then refines between that point's two neighbours. The scan
// is needed because golden section follows a single dip and has to be given the right one. An
// empty grid returns zeros.
ModulusMargin FindModulusMargin(const TransferFunction& f, const FrequencyGrid& grid) {
  const int n = grid.pointCount;
  if (n < 1) return {};
  int best = 1;
  Real bestDistance = DistanceAt(f, grid.pulsation[1]);
  for (int i = 2; i <= n; ++i) {
    const Real d = DistanceAt(f, grid.pulsation[i]);
    // The strict comparison keeps the first of several equal points.
    if (d < bestDistance) best = i, bestDistance = d;
  }
  // With the best at point 5 of 20 the bracket is points 4 to 6; at an end of the grid it covers
  // one step only.
  const Real lo = grid.pulsation[best > 1 ? best - 1 : 1];
  const Real hi = grid.pulsation[best < n ? best + 1 : n];
  // A grid of one point leaves no interval to search.
  if (!(lo < hi)) return {bestDistance, grid.pulsation[best]};
  ModulusMargin refined = RefineMinimum(f, lo, hi);
  // The search stays inside the range, so an end of it can only be matched, not passed.
  if (!(refined.distance <= bestDistance)) return {bestDistance, grid.pulsation[best]};
  return refined;
}

// At the ends the grid value is returned as it is, free of rounding from Log and Exp. Halfway
// between 1 and 100 the result is 10.
Real PulsationBetween(const FrequencyGrid& grid, int i, Real along) {
  if (i < 1) return grid.pulsation[1];
  if (i >= grid.pointCount) return grid.pulsation[grid.pointCount];
  const Real a = grid.pulsation[i], b = grid.pulsation[i + 1];
  if (along <= 0) return a;
  if (along >= 1) return b;
  return portable::Exp(portable::Log(a) + along * (portable::Log(b) - portable::Log(a)));
}

std::vector<std::string> FrequencyReadoutLines(const FrequencyReadout& at,
                                               const ModulusMargin& margin, const Texts& texts) {
  const std::string db = at.magnitudeDb ? ReadoutNumber(*at.magnitudeDb) : "-inf";
  return {
      texts(TextId::FrequencyReadoutModulus, {ReadoutNumber(at.pulsation), db,
                                              ReadoutNumber(at.magnitude),
                                              ReadoutNumber(at.phaseDegrees)}),
      texts(TextId::FrequencyReadoutPlane,
            {ReadoutNumber(at.value.re), ReadoutNumber(at.value.im),
             ReadoutNumber(at.distanceToMinusOne)}),
      texts(TextId::FrequencyReadoutLeast,
            {ReadoutNumber(margin.distance), ReadoutNumber(margin.pulsation)}),
  };
}

std::string FrequencyDifferenceLine(const FrequencyReadout& first, const FrequencyReadout& second,
                                    const Texts& texts) {
  // Without decibels on both sides there is no difference to show, so the dashes stay.
  std::string dDb = "--";
  if (first.magnitudeDb && second.magnitudeDb)
    dDb = ReadoutNumber(*second.magnitudeDb - *first.magnitudeDb);
  // Differences are second minus first: pins at 2 and then 5 rad/s give +3. The phases are not
  // unwrapped, so a jump of 360 degrees between the pins is part of the result.
  return texts(TextId::FrequencyReadoutDifference,
               {ReadoutNumber(second.pulsation - first.pulsation), dDb,
                ReadoutNumber(second.phaseDegrees - first.phaseDegrees)});
}

}  // namespace talpore
