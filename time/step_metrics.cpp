// y(t) = Σ c·t^q/q!·e^(p·t): its level crossings and the roots of dy/dt.
#include "time/step_metrics.h"

#include <algorithm>
#include <cmath>
#include <complex>
#include <limits>
#include <numbers>

#include "numeric/roots.h"
#include "time/time_response.h"

namespace talpore {

namespace {

using Cx = std::complex<double>;
// A pole whose real part is not below this fraction of its size does not decay.
constexpr double kDecayTolerance = 1e-9;
constexpr double kEnvelopeEnd = 1e-9;
constexpr int kStepBound = 8000000;
constexpr int kBisectionSteps = 200;

Cx ToCx(Complex c) { return {c.re, c.im}; }
bool IsPair(const PoleTerms& t) { return t.pole.im != 0.0; }
bool IsStepPole(const PoleTerms& t) { return t.pole.re == 0.0 && t.pole.im == 0.0; }

// t^q/q! for q = 0..m-1, by products (the terms are evaluated thousands of times).
std::array<double, 11> ScaledPowers(double t, int m) {
  std::array<double, 11> w{};
  w[0] = 1.0;
  for (int q = 1; q < m && q < 11; ++q) w[q] = w[q - 1] * t / q;
  return w;
}

// Σ_k c_k·t^q/q! for the pole's terms (q = m - k), or its derivative in t when `slope`.
Cx PolynomialPart(const PoleTerms& term, double t, bool slope) {
  Cx sum = 0.0;
  const Cx p = ToCx(term.pole);
  const int m = term.multiplicity;
  const std::array<double, 11> w = ScaledPowers(t, m);
  for (int k = 1; k <= m; ++k) {
    const int q = m - k;
    const Cx c = ToCx(term.coefficients[k]);
    if (!slope) {
      sum += c * w[q];
    } else {
      sum += c * p * w[q];
      if (q >= 1) sum += c * w[q - 1];
    }
  }
  return sum;
}

double TermValue(const PoleTerms& term, double t, bool slope) {
  const Cx p = ToCx(term.pole);
  const Cx v = PolynomialPart(term, t, slope) * std::exp(p * t);
  return IsPair(term) ? 2.0 * v.real() : v.real();
}

// Bound on |y(t) - y(∞)|: every term but the step's own, by its coefficients' sizes.
double Envelope(const ClosedForm& form, double t) {
  double e = 0.0;
  for (int i = 0; i < form.termCount; ++i) {
    const PoleTerms& term = form.terms[i];
    if (IsStepPole(term)) continue;
    const std::array<double, 11> w = ScaledPowers(t, term.multiplicity);
    double size = 0.0;
    for (int k = 1; k <= term.multiplicity; ++k) {
      size += std::abs(ToCx(term.coefficients[k])) * w[term.multiplicity - k];
    }
    e += (IsPair(term) ? 2.0 : 1.0) * size * std::exp(term.pole.re * t);
  }
  return e;
}

// A step short beside the fastest term still alive at t and its half period.
double StepAt(const ClosedForm& form, double t, double horizon, double scale) {
  double rate = 20.0 / horizon;
  for (int i = 0; i < form.termCount; ++i) {
    const PoleTerms& term = form.terms[i];
    if (IsStepPole(term)) continue;
    double size = 0.0;
    for (int k = 1; k <= term.multiplicity; ++k) size += std::abs(ToCx(term.coefficients[k]));
    const double alive =
        size * std::pow(std::max(t, 1.0), term.multiplicity) * std::exp(term.pole.re * t);
    if (alive < 1e-16 * scale) continue;
    rate = std::max(rate, std::abs(ToCx(term.pole)));
    rate = std::max(rate, std::fabs(term.pole.im) / std::numbers::pi);
  }
  return 0.1 / rate;
}

template <typename F>
double BisectSign(F f, double a, double b) {
  const bool positiveA = f(a) > 0.0;
  for (int i = 0; i < kBisectionSteps; ++i) {
    const double mid = a + (b - a) / 2.0;
    if (mid <= a || mid >= b) break;
    const double v = f(mid);
    if (v == 0.0) return mid;
    if ((v > 0.0) == positiveA) {
      a = mid;
    } else {
      b = mid;
    }
  }
  return a + (b - a) / 2.0;
}

}  // namespace

double ClosedFormValue(const ClosedForm& form, double t) {
  double y = 0.0, size = 0.0;
  for (int i = 0; i < form.termCount; ++i) {
    const double term = TermValue(form.terms[i], t, false);
    y += term;
    size += std::fabs(term);
  }
  // Terms that cancel to rounding stand for 0: y(0) of a strictly proper system is the sum
  // of its coefficients, which leaves a few units of the last place, not an undershoot.
  return std::fabs(y) <= 64.0 * std::numeric_limits<double>::epsilon() * size ? 0.0 : y;
}

double ClosedFormSlope(const ClosedForm& form, double t) {
  double y = 0.0;
  for (int i = 0; i < form.termCount; ++i) y += TermValue(form.terms[i], t, true);
  return y;
}

ClosedForm ClosedFormOf(const OutputTransform& transform) {
  ClosedForm form;
  form.valid = transform.residuesValid;
  for (int i = 1; i <= transform.realPoleCount && form.termCount < kMaxClosedFormTerms; ++i) {
    PoleTerms& t = form.terms[form.termCount++];
    t.pole = {transform.realPoles[i].re, 0.0};
    t.multiplicity = transform.realMultiplicity[i];
    for (int k = 1; k <= t.multiplicity; ++k)
      t.coefficients[k] = {transform.realResidues[i][k], 0.0};
  }
  for (int i = 1; i <= transform.complexPoleCount && form.termCount < kMaxClosedFormTerms; ++i) {
    PoleTerms& t = form.terms[form.termCount++];
    t.pole = transform.complexPoles[i];
    t.multiplicity = transform.complexMultiplicity[i];
    for (int k = 1; k <= t.multiplicity; ++k) t.coefficients[k] = transform.complexResidues[i][k];
  }
  return form;
}

ClosedForm StepClosedForm(const TransferFunction& working, RandomSource& random) {
  RootSet poles;
  FindRoots(working.denDegree, working.den, poles, random);  // as found: never cleaned
  return ClosedFormOf(ExpandOutputTransform(working, poles, InputSignal{2, 1.0, 1.0}));
}

StepMetrics ComputeStepMetrics(const ClosedForm& form) {
  StepMetrics m;  // every entry none
  if (!form.valid) return m;
  double finalValue = 0.0;
  double slowest = 0.0;  // the largest real part among the decaying poles (negative)
  int highestPower = 0;
  bool first = true;
  for (int i = 0; i < form.termCount; ++i) {
    const PoleTerms& term = form.terms[i];
    if (IsStepPole(term)) {
      if (term.multiplicity != 1) return m;  // a pole of the system at the origin
      finalValue = term.coefficients[1].re;
      continue;
    }
    const double size = std::hypot(term.pole.re, term.pole.im);
    if (!(term.pole.re < -kDecayTolerance * size)) return m;  // unstable or marginal
    slowest = first ? term.pole.re : std::max(slowest, term.pole.re);
    highestPower = std::max(highestPower, term.multiplicity - 1);
    first = false;
  }
  m.finalValue = Readout::Of(finalValue);
  const double y0 = ClosedFormValue(form, 0.0);

  double scale = std::max(std::fabs(finalValue), std::fabs(y0));
  for (int i = 0; i < form.termCount; ++i)
    for (int k = 1; k <= form.terms[i].multiplicity; ++k)
      scale = std::max(scale, std::abs(ToCx(form.terms[i].coefficients[k])));
  // Past this every term of the envelope decreases, so it bounds |y - y(∞)| from there on.
  const double decreasing = first ? 0.0 : highestPower / -slowest;
  const double timeScale = first ? 1.0 : 1.0 / -slowest;
  // The first instant past `decreasing` where the envelope is below `bound`.
  auto envelopeBelow = [&](double bound) {
    const double start = std::max(decreasing, timeScale);
    double t = start;
    for (int i = 0; i < 4000 && Envelope(form, t) > bound; ++i) t *= 1.5;
    // Close in on the crossing, so that little beyond it is searched.
    double inside = t, above = std::max(start, t / 1.5);
    for (int i = 0; i < 60 && above < inside; ++i) {
      const double mid = above + (inside - above) / 2.0;
      (Envelope(form, mid) > bound ? above : inside) = mid;
    }
    return inside;
  };
  const double level = std::fabs(finalValue);
  const double horizon = first ? 0.0 : envelopeBelow(kEnvelopeEnd * (level > 0.0 ? level : scale));

  const double sign = finalValue < 0.0 ? -1.0 : 1.0;
  auto along = [&](double t) { return sign * ClosedFormValue(form, t); };
  auto slope = [&](double t) { return ClosedFormSlope(form, t); };
  auto outside = [&](double t) {
    return std::fabs(ClosedFormValue(form, t) - finalValue) - 0.02 * level;
  };
  auto step = [&](double t) { return StepAt(form, t, horizon, scale); };

  Readout t10, t90;
  double peak = std::fabs(y0), peakTime = 0.0, highest = along(0.0), lowest = along(0.0);
  if (level > 0.0) {
    if (along(0.0) >= 0.1 * level) t10 = Readout::Of(0.0);
    if (along(0.0) >= 0.9 * level) t90 = Readout::Of(0.0);
  }
  // Forward: the extremes and the first reaches of 10 % and 90 %, until the envelope shows
  // that no later extreme can beat those found.
  auto settled = [&](double t) {
    if (t < decreasing) return false;
    const double e = Envelope(form, t);
    if (level == 0.0) return e <= peak;
    return t10.HasValue() && t90.HasValue() && level + e <= peak && level + e <= highest &&
           level - e >= lowest;
  };
  double t = 0.0;
  double slopeBefore = slope(0.0);
  int steps = 0;
  // The test costs an envelope; once every few steps is enough, and later steps find
  // nothing that could change what is already found.
  while (t < horizon && (steps % 16 != 0 || !settled(t))) {
    if (++steps > kStepBound) return StepMetrics{m.finalValue, {}, {}, {}, {}, {}, {}};
    const double next = std::min(horizon, t + step(t));
    const double slopeNext = slope(next);
    // A level that y only just reaches between two steps is reached at the extreme.
    double reachEnd = next;
    if ((slopeBefore > 0.0) != (slopeNext > 0.0) && slopeBefore != 0.0) {
      const double te = BisectSign(slope, t, next);
      const double y = ClosedFormValue(form, te);
      highest = std::max(highest, sign * y);
      lowest = std::min(lowest, sign * y);
      if (std::fabs(y) > peak) {
        peak = std::fabs(y);
        peakTime = te;
      }
      reachEnd = te;
    }
    if (level > 0.0) {
      for (const auto& target : {std::pair<Readout*, double>{&t10, 0.1}, {&t90, 0.9}}) {
        // Named copies, not a structured binding: clang 14 cannot capture those.
        Readout* const reach = target.first;
        const double fraction = target.second;
        for (double end : {reachEnd, next}) {
          if (!reach->HasValue() && along(end) >= fraction * level) {
            *reach = Readout::Of(
                BisectSign([&](double s) { return along(s) - fraction * level; }, t, end));
          }
        }
      }
    }
    slopeBefore = slopeNext;
    t = next;
  }

  // Backward from where the envelope is inside the band: the first crossing met is the last.
  double settle = -1.0;
  if (level > 0.0) {
    t = first ? 0.0 : envelopeBelow(0.02 * level);
    steps = 0;
    while (t > 0.0) {
      if (++steps > kStepBound) return StepMetrics{m.finalValue, {}, {}, {}, {}, {}, {}};
      const double h = std::min(step(t), step(std::max(0.0, t - step(t))));
      const double before = std::max(0.0, t - h);
      // An excursion that only just leaves the band between two steps does so at its
      // extreme, a root of dy/dt.
      double leaves = before;
      if ((slope(before) > 0.0) != (slope(t) > 0.0)) {
        const double te = BisectSign(slope, before, t);
        if (outside(te) > 0.0) leaves = te;
      }
      if (outside(leaves) > 0.0) {
        settle = BisectSign(outside, leaves, t);
        break;
      }
      t = before;
    }
    if (settle < 0.0) settle = 0.0;
  }

  if (std::fabs(finalValue) >= peak) {
    m.peak = Readout::Of(std::fabs(finalValue));
    m.peakTime = Readout::Infinite();
  } else {
    m.peak = Readout::Of(peak);
    m.peakTime = Readout::Of(peakTime);
  }
  if (level > 0.0) {
    if (t10.HasValue() && t90.HasValue()) m.riseTime = Readout::Of(t90.value - t10.value);
    if (settle >= 0.0) m.settlingTime = Readout::Of(settle);
    m.overshoot = Readout::Of(std::max(0.0, highest - level) / level * 100.0);
    m.undershoot = Readout::Of(std::max(0.0, -lowest) / level * 100.0);
  }
  return m;
}

}  // namespace talpore
