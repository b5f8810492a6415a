/*
 * Samples G(jw) on a grid of pulsations and reduces it to decibels, phases and their extremes.
 * EvaluateFrequencyPoint evaluates N and D apart and combines them only as a ratio of moduli and a
 * difference of angles. One ComputeFrequencyResponse returns a fresh FrequencyResponse; the other
 * fills the SystemModel in place and needs BuildFrequencyGrid to run first, since it reads
 * freqPointCount and freqPulsation. Points are numbered from 1.
 */
#include "frequency/frequency_response.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <numbers>

#include "numeric/portable_math.h"

namespace talpore {
namespace {

constexpr int kPointsPerDecade = 100;
constexpr int kAlignedTop = 10;  // a[10 - p] holds the coefficient of s^p

// The decibels of |G| = sqrt(|N|² / |D|²). When the squares leave the double's range the
// same value comes from the moduli, whose logarithms stay finite however large or small
// they are; only an N or D that is exactly 0 gives an infinite value, which the range
// dialogue refuses rather than show.
Real DecibelsOf(Complex n, Complex d) {
  const Real ratio = (n.re * n.re + n.im * n.im) / (d.re * d.re + d.im * d.im);
  // A subnormal ratio has already lost digits, so it takes the moduli path too, as do zero,
  // infinity and NaN. The factor 8.68589 is 20/ln 10: a ratio of 100 gives ln 10 = 2.302585 and so
  // 20 dB.
  if (ratio > 0 && std::isfinite(ratio) && std::isnormal(ratio)) {
    return 8.68589 * portable::Log(std::sqrt(ratio));
  }
  const Real nModulus = portable::Hypot(n.re, n.im), dModulus = portable::Hypot(d.re, d.im);
  if (nModulus == 0 || dModulus == 0 || !std::isfinite(nModulus) || !std::isfinite(dModulus)) {
    return (nModulus == 0 ? -1 : 1) * std::numeric_limits<Real>::infinity();
  }
  return 8.68589 * (portable::Log(nModulus) - portable::Log(dModulus));
}

}  // namespace

FrequencyGrid MakeFrequencyGrid(Real minPulsation, int decades) {
  FrequencyGrid grid;
  if (decades < 1) return grid;
  // Capping whole decades keeps the largest index, 100 * decades, within kMaxFrequencyPoints.
  if (decades > kMaxFrequencyPoints / kPointsPerDecade)
    decades = kMaxFrequencyPoints / kPointsPerDecade;
  grid.pointCount = kPointsPerDecade * decades;
  // The step's factor 10^k is multiplied up, the decade start taken from the exponential.
  Real decadeFactor = 1;
  for (int k = 0; k < decades; ++k) {
    const Real decadeStart = portable::Exp(k * portable::Log(10.0)) * minPulsation;
    for (int j = 1; j <= kPointsPerDecade; ++j) {
      // At j = 100 the first term is 99/11 = 9 decade starts, and decadeStart makes it ten. From a
      // minimum of 1, j = 1, 12 and 100 give 1, 2 and 10.
      grid.pulsation[kPointsPerDecade * k + j] =
          ((j - 1) * decadeFactor * minPulsation) / 11 + decadeStart;
    }
    decadeFactor *= 10;
  }
  return grid;
}

Real WindowAngle(Real re, Real im) {
  if (re > 0) return portable::Atan(im / re);
  // Adding pi puts the left half-plane in (pi/2, 3*pi/2). For -1 - j this gives pi/4 + pi =
  // 5*pi/4, so the angle is continuous across the negative real axis and jumps at the negative
  // imaginary one.
  if (re < 0) return portable::Atan(im / re) + std::numbers::pi;
  if (im > 0) return std::numbers::pi / 2;
  if (im < 0) return -std::numbers::pi / 2;
  return 0;
}

Complex EvaluateAtPulsation(const CoeffArray& coefficients, int degree, Real pulsation) {
  std::array<Real, kAlignedTop + 1> a{};
  degree = std::clamp(degree, 0, kAlignedTop - 1);  // a[m - 1] must stay inside a
  // Coefficients come highest power first and are shifted so that the constant lands in a[10],
  // with zeros before them. For s^2 + 3s + 2 at w = 2, the pass m = 10 gives 2 + 6j and the pass m
  // = 8 subtracts 4, leaving -2 + 6j.
  for (int i = 0; i <= degree; ++i) a[kAlignedTop - degree + i] = coefficients[i];
  // The powers are exponentials of this logarithm, so pulsation must be above 0.
  const Real logPulsation = portable::Log(pulsation);
  // (jw)^p = (-1)^(p/2) w^p for even p; the odd power p + 1 gets the same sign and a j.
  Complex value;
  Real sign = 1;
  int m = kAlignedTop;
  do {
    value.re += portable::Exp((kAlignedTop - m) * logPulsation) * (sign * a[m]);
    value.im += portable::Exp((kAlignedTop + 1 - m) * logPulsation) * (sign * a[m - 1]);
    m -= 2;
    sign = -sign;
  } while (m >= kAlignedTop - degree);
  return value;
}

FrequencyPoint EvaluateFrequencyPoint(const CoeffArray& num, int numDegree, const CoeffArray& den,
                                      int denDegree, Real pulsation) {
  const Complex n = EvaluateAtPulsation(num, numDegree, pulsation);
  const Complex d = EvaluateAtPulsation(den, denDegree, pulsation);
  FrequencyPoint point;
  point.magnitudeDb = DecibelsOf(n, d);
  point.phase = WindowAngle(n.re, n.im) - WindowAngle(d.re, d.im);
  return point;
}

FrequencyExtremes FindFrequencyExtremes(const FrequencyArray& magnitudeDb,
                                        const FrequencyArray& phase, int pointCount) {
  FrequencyExtremes e;
  // Entry 1 seeds the extremes before the loop, so callers must ensure that pointCount is at least
  // 1.
  e.magnitudeDbMin = e.magnitudeDbMax = magnitudeDb[1];
  e.phaseMin = e.phaseMax = phase[1];
  for (int i = 2; i <= pointCount; ++i) {
    if (magnitudeDb[i] < e.magnitudeDbMin) e.magnitudeDbMin = magnitudeDb[i];
    if (magnitudeDb[i] > e.magnitudeDbMax) e.magnitudeDbMax = magnitudeDb[i];
    if (phase[i] < e.phaseMin) e.phaseMin = phase[i];
    if (phase[i] > e.phaseMax) e.phaseMax = phase[i];
  }
  // 0.115129 is ln 10 / 20, which undoes the decibels: 20 dB gives e^2.30258, or 10.
  e.magnitudeMax = portable::Exp(0.115129 * e.magnitudeDbMax);
  return e;
}

bool IsResponseRepresentable(const FrequencyArray& magnitudeDb, const FrequencyArray& phase,
                             int pointCount) {
  for (int i = 1; i <= pointCount; ++i) {
    // A NaN fails both comparisons in FindFrequencyExtremes and could go unnoticed there, so the
    // points are tested first.
    if (!std::isfinite(magnitudeDb[i]) || !std::isfinite(phase[i])) return false;
  }
  if (pointCount < 1) return true;
  // Finite decibels can still fail: 6200 dB needs e^713.8, beyond a double's largest value near
  // e^709.8.
  const FrequencyExtremes e = FindFrequencyExtremes(magnitudeDb, phase, pointCount);
  // The Nyquist chart scales by the largest |G| and by 2.74 times it.
  return std::isfinite(2 * 1.37 * e.magnitudeMax);
}

FrequencyResponse ComputeFrequencyResponse(const TransferFunction& working,
                                           const FrequencyRange& range) {
  FrequencyResponse r;
  r.minPulsation = range.minPulsation;
  r.decades = range.decades;
  r.maxPulsation = range.minPulsation;
  for (int k = 0; k < range.decades; ++k) r.maxPulsation *= 10;
  r.grid = MakeFrequencyGrid(range.minPulsation, range.decades);
  for (int i = 1; i <= r.grid.pointCount; ++i) {
    const FrequencyPoint point = EvaluateFrequencyPoint(working.num, working.numDegree, working.den,
                                                        working.denDegree, r.grid.pulsation[i]);
    r.magnitudeDb[i] = point.magnitudeDb;
    r.phase[i] = point.phase;
  }
  if (r.grid.pointCount >= 1)
    r.extremes = FindFrequencyExtremes(r.magnitudeDb, r.phase, r.grid.pointCount);
  return r;
}

FrequencyResponse ResponseOf(const SystemModel& model) {
  FrequencyResponse r;
  r.minPulsation = model.freqMinPulsation;
  r.maxPulsation = model.freqMaxPulsation;
  r.decades = model.freqDecades;
  r.grid.pointCount = model.freqPointCount;
  r.grid.pulsation = model.freqPulsation;
  r.magnitudeDb = model.freqMagnitudeDb;
  r.phase = model.freqPhase;
  r.extremes.magnitudeDbMin = model.freqMagnitudeDbMin;
  r.extremes.magnitudeDbMax = model.freqMagnitudeDbMax;
  r.extremes.phaseMin = model.freqPhaseMin;
  r.extremes.phaseMax = model.freqPhaseMax;
  r.extremes.magnitudeMax = model.freqMagnitudeMax;
  return r;
}

void BuildFrequencyGrid(SystemModel& model) {
  const FrequencyGrid grid = MakeFrequencyGrid(model.freqMinPulsation, model.freqDecades);
  model.freqPointCount = grid.pointCount;
  // Entries past the new count keep older values, and the model's magnitudes and phases still
  // belong to the previous grid until ComputeFrequencyResponse runs.
  for (int i = 1; i <= grid.pointCount; ++i) model.freqPulsation[i] = grid.pulsation[i];
}

void ComputeFrequencyResponse(SystemModel& model) {
  for (int i = 1; i <= model.freqPointCount; ++i) {
    const FrequencyPoint point = EvaluateFrequencyPoint(model.num, model.numDegree, model.den,
                                                        model.denDegree, model.freqPulsation[i]);
    model.freqMagnitudeDb[i] = point.magnitudeDb;
    model.freqPhase[i] = point.phase;
  }
  // With no points the model keeps its earlier extremes.
  if (model.freqPointCount < 1) return;
  const FrequencyExtremes e =
      FindFrequencyExtremes(model.freqMagnitudeDb, model.freqPhase, model.freqPointCount);
  model.freqMagnitudeDbMin = e.magnitudeDbMin;
  model.freqMagnitudeDbMax = e.magnitudeDbMax;
  model.freqPhaseMin = e.phaseMin;
  model.freqPhaseMax = e.phaseMax;
  model.freqMagnitudeMax = e.magnitudeMax;
}

}  // namespace talpore
