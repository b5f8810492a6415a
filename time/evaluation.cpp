// y(t) = Σ c·t^q/q!·e^(p·t) + Σ M·t^q/q!·e^(σ·t)·sin(ω·t + φ), at 401 instants.
#include "time/evaluation.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "numeric/portable_math.h"
#include "time/pole_clusters.h"
#include "time/time_response.h"

namespace talpore {

namespace {

constexpr double kLowestExponent = -80.0;
constexpr double kHighestExponent = 30.0;
constexpr double kSaturatedTerm = 1e15;
// Beyond this a term (t^q for a huge duration, a huge coefficient) is held at it, so a
// sum of nine terms stays finite and the chart can always be scaled.
constexpr double kLargestTerm = 1e300;

double PowerOf(double t, int q) {
  double w = 1.0;
  for (int i = 0; i < q; ++i) w *= t;
  return w;
}

double Bounded(double term) {
  if (std::isnan(term)) return 0.0;
  return std::clamp(term, -kLargestTerm, kLargestTerm);
}

// (a·w)·e^x with each product held finite; a zero coefficient stays 0 for any t.
double ScaledExponential(double a, double w, double x) {
  if (a == 0.0) return 0.0;
  return Bounded(Bounded(a * w) * portable::Exp(x));
}

}  // namespace

double Factorial(int n) {
  double f = 1.0;
  for (int i = 2; i <= n; ++i) f *= i;
  return f;
}

double RealPoleTerm(double t, double c, int m, double p) {
  const double w = PowerOf(t, m - 1);
  const double x = p * t;
  const double a = c / Factorial(m - 1);
  if (x < kLowestExponent) return 0.0;
  if (x > kHighestExponent) return kSaturatedTerm;
  return ScaledExponential(a, w, x);
}

double ComplexPairTerm(double t, double amplitude, double sigma, double omega, double phase,
                       int m) {
  const double w = PowerOf(t, m - 1);
  const double x = sigma * t;
  const double a = amplitude / Factorial(m - 1);
  if (x < kLowestExponent) return 0.0;
  if (x > kHighestExponent) return kSaturatedTerm;
  const double angle = omega * t + phase;
  if (!std::isfinite(angle)) return 0.0;  // no meaningful phase at such a pulsation and time
  return Bounded(ScaledExponential(a, w, x) * portable::Sin(angle));
}

SineForm PairSineForm(Complex coefficient) {
  double x1 = coefficient.re;
  double x2 = coefficient.im;
  SineForm form;
  // hypot: the squares of a residue beyond 1E154 would overflow, below 1E-154 vanish.
  form.amplitude = 2.0 * portable::Hypot(x2, x1);
  if (x1 < 0.0) {
    form.amplitude = -form.amplitude;
    x1 = -x1;
    x2 = -x2;
  }
  // A later test replaces an earlier one.
  if (x2 == 0.0 && x1 > 0.0) form.phase = std::numbers::pi / 2.0;
  if (x1 == 0.0) form.phase = 0.0;
  if (x2 > 0.0) form.phase = portable::Atan(x1 / x2);
  if (x2 < 0.0) form.phase = portable::Atan(x1 / x2) + std::numbers::pi;
  return form;
}

double OutputAt(const OutputTransform& model, double t) {
  return OutputAt(model, FindPoleGroups(model), t);
}

double OutputAt(const OutputTransform& model, const PoleGroups& groups, double t) {
  double y = 0.0;
  for (int i = 1; i <= model.realPoleCount; ++i) {
    if (groups.realGrouped[i]) continue;
    const int m = model.realMultiplicity[i];
    for (int k = 1; k <= m; ++k) {
      y = RealPoleTerm(t, model.realResidues[i][k], m - k + 1, model.realPoles[i].re) + y;
    }
  }
  for (int i = 1; i <= model.complexPoleCount; ++i) {
    if (groups.complexGrouped[i]) continue;
    const int m = model.complexMultiplicity[i];
    const double sigma = model.complexPoles[i].re;
    const double omega = -model.complexPoles[i].im;
    for (int k = 1; k <= m; ++k) {
      const SineForm form = PairSineForm(model.complexResidues[i][k]);
      y = ComplexPairTerm(t, form.amplitude, sigma, omega, form.phase, m - k + 1) + y;
    }
  }
  if (groups.groupCount > 0) y = Bounded(y + GroupedOutputAt(model, groups, t));
  return y;
}

void FillSamples(SystemModel& model, double duration) {
  const SampledResponse samples = SampleOutput(model, duration);
  model.sampleCount = kSampleCount;
  model.sampleTimes = samples.times;
  model.sampleOutputs = samples.outputs;
}

}  // namespace talpore
