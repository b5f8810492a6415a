// K = -D(s)/N(s) at the marked point s; the poles are the roots of D + K·N.
#include "locus/locus_point_readout.h"

#include <cmath>
#include <complex>

#include "locus/locus_sweep.h"
#include "numeric/portable_math.h"
#include "screens/readout_text.h"

namespace talpore {
namespace {

using Cx = std::complex<double>;
// A pole whose real part is within this fraction of its size lies on the jw axis: the
// root finder leaves rounding there, never an exact 0.
constexpr double kOnAxis = 1e-9;
constexpr std::size_t kLineWidth = 80;

// Horner's scheme with c[0] the highest power: for {1, 3, 2} at s = -1, v runs 1, 2, 0.
Cx Evaluate(const CoeffArray& c, int degree, Cx s) {
  Cx v = 0.0;
  for (int i = 0; i <= degree; ++i) v = v * s + c[i];
  return v;
}

// One pole to the right of the axis settles the verdict at once; a pole on the axis only lowers it
// to marginal. With no poles the result is stable.
LoopStability StabilityOf(const LocusPointReadout& r) {
  LoopStability verdict = LoopStability::kStable;
  for (int j = 0; j < r.poleCount; ++j) {
    const Complex p = r.poles[j];
    // The floor of 1 keeps the tolerance from vanishing near the origin: a pole at -1e-12 is
    // compared with 1e-9 and counts as marginal, not stable.
    const double size = std::fmax(1.0, portable::Hypot(p.re, p.im));
    if (p.re > kOnAxis * size) return LoopStability::kUnstable;
    // The loop goes on from here, since a later pole may still prove unstable.
    if (p.re >= -kOnAxis * size) verdict = LoopStability::kMarginal;
  }
  return verdict;
}

TextId StabilityText(LoopStability s) {
  switch (s) {
    case LoopStability::kStable:
      return TextId::LocusReadoutStable;
    case LoopStability::kMarginal:
      return TextId::LocusReadoutMarginal;
    case LoopStability::kUnstable:
      break;
  }
  return TextId::LocusReadoutUnstable;
}

std::string GainText(const Readout& gain, const Texts& texts) {
  return gain.HasValue() ? ReadoutNumber(gain.value)
                         : std::string(texts(TextId::ReadoutInfinite));
}

}  // namespace

LocusPointReadout ReadLocusAt(const TransferFunction& plant, Complex s, RandomSource& random) {
  LocusPointReadout r;
  r.point = s;
  const Cx z{s.re, s.im};
  const Cx n = Evaluate(plant.num, plant.numDegree, z);
  const Cx d = Evaluate(plant.den, plant.denDegree, z);
  const double size = portable::Abs(z);
  r.naturalPulsation = size;
  // For s = -3 + 4j, size is 5 and the damping 0.6. Adding 0.0 turns -0 into 0 for points on the
  // imaginary axis.
  r.damping = size > 0 ? Readout::Of(-s.re / size + 0.0) : Readout::None();
  // This return leaves poleCount at 0 and stability at its default, so stability means nothing
  // until gain.HasValue() has been checked.
  if (n == 0.0) {
    r.gain = Readout::Infinite();
    return r;
  }
  const Cx k = portable::Divide(-d, n);
  // A quotient that overflows near a zero of N is treated as infinite too, which keeps inf and NaN
  // out of the root finder.
  if (!std::isfinite(k.real()) || !std::isfinite(k.imag())) {
    r.gain = Readout::Infinite();
    return r;
  }
  r.gain = Readout::Of(k.real() + 0.0);
  // With a zero real part the ratio would divide by zero, so the imaginary part is given unscaled.
  r.gainOffLocus = k.real() != 0 ? std::fabs(k.imag() / k.real()) : std::fabs(k.imag());
  RootSet roots;
  r.poleCount = ClosedLoopRoots(plant, k.real(), random, roots);
  // RootSet counts from 1, poles from 0.
  for (int j = 1; j <= r.poleCount; ++j) r.poles[j - 1] = {roots.re[j] + 0.0, roots.im[j] + 0.0};
  r.stability = StabilityOf(r);
  return r;
}

Complex LocusPointAtGain(const TransferFunction& plant, Real gain, Complex near,
                         RandomSource& random) {
  RootSet roots;
  const int count = ClosedLoopRoots(plant, gain, random, roots);
  // Returned unchanged if the finder yields no roots; on equal distances the first root found
  // wins.
  Complex best = near;
  double bestDistance = INFINITY;
  for (int j = 1; j <= count; ++j) {
    const double d = portable::Hypot(roots.re[j] - near.re, roots.im[j] - near.im);
    if (d < bestDistance) best = {roots.re[j], roots.im[j]}, bestDistance = d;
  }
  return best;
}

std::vector<std::string> LocusReadoutLines(const LocusPointReadout& r, const Texts& texts) {
  const std::string zeta = r.damping.HasValue() ? ReadoutNumber(r.damping.value) : "--";
  std::vector<std::string> lines = {texts(
      TextId::LocusReadoutPoint, {GainText(r.gain, texts), ReadoutComplex(r.point.re, r.point.im),
                                  zeta, ReadoutNumber(r.naturalPulsation)})};
  // Without a finite gain no poles were computed, so the first line stands alone.
  if (!r.gain.HasValue()) return lines;
  // The poles, as many to a line as fit.
  const std::string heading(texts(TextId::LocusReadoutPoles));
  std::string line = heading;
  for (int j = 0; j < r.poleCount; ++j) {
    const std::string pole = " " + ReadoutComplex(r.poles[j].re, r.poles[j].im) +
                             (j + 1 < r.poleCount ? ";" : "");
    // A line may fill all 80 characters; the pole that would pass that starts a new one, indented
    // by the heading's length so that the poles line up.
    if (line.size() + pole.size() > kLineWidth) {
      lines.push_back(line);
      line = std::string(heading.size(), ' ');
    }
    line += pole;
  }
  lines.push_back(line);
  lines.emplace_back(texts(StabilityText(r.stability)));
  return lines;
}

std::string LocusDifferenceLine(const LocusPointReadout& first, const LocusPointReadout& second,
                                const Texts& texts) {
  std::string dk = "--";
  // If either gain is infinite the difference stays "--", while the distance between the points is
  // still given.
  if (first.gain.HasValue() && second.gain.HasValue())
    dk = ReadoutNumber(second.gain.value - first.gain.value);
  return texts(TextId::LocusReadoutDifference,
               {dk, ReadoutComplex(second.point.re - first.point.re,
                                   second.point.im - first.point.im)});
}

}  // namespace talpore
