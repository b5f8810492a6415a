// The step read-outs of a closed form: its extremes and the crossings of its levels.
#include <algorithm>
#include <cmath>
#include <limits>
#include <numbers>
#include <queue>

#include "numeric/portable_math.h"
#include "time/closed_form_terms.h"
#include "time/step_metrics.h"

namespace talpore {
namespace {

using namespace closed_form;

// A pole whose real part is not below this fraction of its size does not decay.
constexpr double kDecayTolerance = 1e-9;
constexpr double kEnvelopeEnd = 1e-9;
// A safety net only: passing over stretches keeps the searches far below it.
constexpr int kStepBound = 8000000;
constexpr int kBisectionSteps = 200;
constexpr double kEpsilon = std::numeric_limits<double>::epsilon();

struct Range {
  double lo = 0.0, hi = 0.0;
};

// t^q/q!·e^(σt) with σ < 0 rises up to q/(-σ) and falls after it: its range over [a, b].
Range PowerExponentialRange(double sigma, int q, double a, double b) {
  auto g = [&](double t) { return ScaledPowers(t, q + 1)[q] * portable::Exp(sigma * t); };
  return {std::min(g(a), g(b)), g(std::clamp(q / -sigma, a, b))};
}

// The range of cos over [u, v].
Range CosineRange(double u, double v) {
  if (v - u >= 2.0 * std::numbers::pi) return {-1.0, 1.0};
  const double pi = std::numbers::pi;
  const double cu = portable::Cos(u), cv = portable::Cos(v);
  Range r{std::min(cu, cv), std::max(cu, cv)};
  if (std::floor(v / (2.0 * pi)) > std::floor(u / (2.0 * pi))) r.hi = 1.0;
  if (std::floor((v - pi) / (2.0 * pi)) > std::floor((u - pi) / (2.0 * pi))) r.lo = -1.0;
  return r;
}

Range Product(Range a, Range b) {
  const double p[] = {a.lo * b.lo, a.lo * b.hi, a.hi * b.lo, a.hi * b.hi};
  return {*std::min_element(p, p + 4), *std::max_element(p, p + 4)};
}

// Bounds of y(t) - y(∞) over [a, b]: each real term within its own range, each member
// c·t^q/q!·e^(σt)·cos(ωt + arg c) of a pair within the product of its factors' ranges,
// widened by the rounding of the sums.
Range RestRange(const ClosedForm& form, double a, double b) {
  Range r;
  double size = 0.0;
  for (int i = 0; i < form.termCount; ++i) {
    const PoleTerms& term = form.terms[i];
    if (IsStepPole(term)) continue;
    for (int k = 1; k <= term.multiplicity; ++k) {
      const Range g = PowerExponentialRange(term.pole.re, term.multiplicity - k, a, b);
      const Cx c = ToCx(term.coefficients[k]);
      Range part;
      if (IsPair(term)) {
        const double w = term.pole.im, phase = portable::Arg(c);
        const double u = w * a + phase, v = w * b + phase;
        part = Product({2.0 * portable::Abs(c) * g.lo, 2.0 * portable::Abs(c) * g.hi},
                       CosineRange(std::min(u, v), std::max(u, v)));
      } else {
        part = Product({c.real(), c.real()}, g);
      }
      r.lo += part.lo;
      r.hi += part.hi;
      size += (IsPair(term) ? 2.0 : 1.0) * portable::Abs(c) * g.hi;
    }
  }
  const double slack = 64.0 * kEpsilon * size;
  return {r.lo - slack, r.hi + slack};
}

// The terms of dy/dt: d/dt c·t^q/q!·e^(pt) = c·p·t^q/q!·e^(pt) + c·t^(q-1)/(q-1)!·e^(pt).
ClosedForm SlopeForm(const ClosedForm& form) {
  ClosedForm slope = form;
  for (int i = 0; i < form.termCount; ++i) {
    const PoleTerms& term = form.terms[i];
    const Cx p = ToCx(term.pole);
    for (int k = 1; k <= term.multiplicity; ++k) {
      Cx d = ToCx(term.coefficients[k]) * p;
      if (k >= 2) d += ToCx(term.coefficients[k - 1]);
      slope.terms[i].coefficients[k] = {d.real(), d.imag()};
    }
  }
  return slope;
}

// Bound on |y(t) - y(∞)| for t past every term's peak: the terms by their coefficients' sizes.
double Envelope(const ClosedForm& form, double t) {
  double e = 0.0;
  for (int i = 0; i < form.termCount; ++i) {
    const PoleTerms& term = form.terms[i];
    if (IsStepPole(term)) continue;
    const std::array<double, 11> w = ScaledPowers(t, term.multiplicity);
    double size = 0.0;
    for (int k = 1; k <= term.multiplicity; ++k) {
      size += portable::Abs(ToCx(term.coefficients[k])) * w[term.multiplicity - k];
    }
    e += (IsPair(term) ? 2.0 : 1.0) * size * portable::Exp(term.pole.re * t);
  }
  return e;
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

// What the searches share: the form, its final value and its time scales.
struct Search {
  const ClosedForm& form;
  StepLimits limits;
  ClosedForm slopeForm;
  double finalValue = 0.0, level = 0.0, sign = 1.0, scale = 0.0;
  double decreasing = 0.0, timeScale = 1.0, horizon = 0.0;
  bool anyDecaying = false;

  double Along(double t) const { return sign * ClosedFormValue(form, t); }
  double Slope(double t) const { return ClosedFormSlope(form, t); }
  // dy/dt keeps one sign over [a, b]: y is monotonic there.
  bool Monotonic(double a, double b) const {
    const Range r = RestRange(slopeForm, a, b);
    return r.lo > 0.0 || r.hi < 0.0;
  }
  double Outside(double t) const {
    return std::fabs(ClosedFormValue(form, t) - finalValue) - limits.settlingBand * level;
  }

  // A step short beside the fastest term still alive at t and its half period, and long
  // enough to move t.
  double Step(double t) const {
    double rate = 20.0 / horizon;
    for (int i = 0; i < form.termCount; ++i) {
      const PoleTerms& term = form.terms[i];
      if (IsStepPole(term)) continue;
      double size = 0.0;
      for (int k = 1; k <= term.multiplicity; ++k) size += portable::Abs(ToCx(term.coefficients[k]));
      const double alive =
          size * portable::Pow(std::max(t, 1.0), term.multiplicity) * portable::Exp(term.pole.re * t);
      if (alive < 1e-16 * scale) continue;
      rate = std::max(rate, portable::Abs(ToCx(term.pole)));
      rate = std::max(rate, std::fabs(term.pole.im) / std::numbers::pi);
    }
    return std::max(0.1 / rate, 8.0 * kEpsilon * t);
  }

  // The first instant past every term's peak where the envelope is below `bound`.
  double EnvelopeBelow(double bound) const {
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
  }
};

// The range of sign·y over [a, b], sign·y rising towards |y(∞)|.
Range AlongRange(const Search& s, double a, double b) {
  const Range r = RestRange(s.form, a, b);
  const double lo = s.finalValue + r.lo, hi = s.finalValue + r.hi;
  return s.sign > 0.0 ? Range{lo, hi} : Range{-hi, -lo};
}

// The first instant where sign·y reaches `value`, forward from 0 in short steps where it
// may and in doubling strides over what cannot; none when not within the horizon.
Readout FirstReach(const Search& s, double value) {
  auto gap = [&](double u) { return s.Along(u) - value; };
  if (gap(0.0) >= 0.0) return Readout::Of(0.0);
  double t = 0.0, stride = 0.0;
  for (int steps = 0; t < s.horizon && steps <= kStepBound; ++steps) {
    const double h = s.Step(t);
    if (stride > h) {
      const double end = std::min(s.horizon, t + stride);
      const bool below = AlongRange(s, t, end).hi < value;
      if (below || s.Monotonic(t, end)) {
        if (!below && gap(end) >= 0.0) return Readout::Of(BisectSign(gap, t, end));
        t = end;
        stride *= 2.0;
      } else {
        stride = stride / 2.0 > h ? stride / 2.0 : 0.0;
      }
      continue;
    }
    const double next = std::min(s.horizon, t + h);
    // A level that y only just reaches between two steps is reached at the extreme.
    if ((s.Slope(t) > 0.0) != (s.Slope(next) > 0.0)) {
      const double te = BisectSign([&](double u) { return s.Slope(u); }, t, next);
      if (gap(te) >= 0.0) return Readout::Of(BisectSign(gap, t, te));
    }
    if (gap(next) >= 0.0) return Readout::Of(BisectSign(gap, t, next));
    t = next;
    stride = 2.0 * h;
  }
  return Readout::None();
}

struct Extreme {
  double value = 0.0;
  double time = 0.0;  // infinite: the limit y(∞), approached and never passed
};

// The largest direction·sign·y over t >= 0 (direction +1 or -1), by best first: of the
// stretches not yet ruled out, the one whose bound is highest is split, or solved when short
// beside the time scales alive in it, until no bound beats what is found by more than
// `tolerance`. False when that takes beyond the safety net.
bool LargestOf(const Search& s, double direction, double tolerance, Extreme& best) {
  auto f = [&](double u) { return direction * s.Along(u); };
  auto bound = [&](double a, double b) {
    const Range r = AlongRange(s, a, b);
    return direction > 0.0 ? r.hi : -r.lo;
  };
  best = {direction * s.level, std::numeric_limits<double>::infinity()};
  auto offer = [&](double u, double value) {
    if (value > best.value) best = {value, u};
  };
  // A maximum of f between a and b, where its slope goes from rising to falling.
  auto offerPeakIn = [&](double a, double b) {
    auto slope = [&](double u) { return direction * s.sign * s.Slope(u); };
    if (slope(a) > 0.0 && slope(b) <= 0.0) {
      const double te = BisectSign(slope, a, b);
      offer(te, f(te));
    }
  };
  offer(0.0, f(0.0));
  if (!s.anyDecaying) return true;
  offer(s.horizon, f(s.horizon));
  struct Stretch {
    double bound, a, b;
    bool operator<(const Stretch& o) const { return bound < o.bound; }
  };
  std::priority_queue<Stretch> open;
  open.push({bound(0.0, s.horizon), 0.0, s.horizon});
  for (int steps = 0; !open.empty(); ++steps) {
    if (steps > kStepBound) return false;
    const Stretch top = open.top();
    open.pop();
    if (top.bound <= best.value + tolerance) break;
    const double a = top.a, b = top.b;
    if (s.Monotonic(a, b)) continue;  // its largest is at an end, already offered
    if (b - a <= s.Step(a)) {
      offerPeakIn(a, b);
      continue;
    }
    const double mid = a + (b - a) / 2.0;
    offer(mid, f(mid));
    open.push({bound(a, mid), a, mid});
    open.push({bound(mid, b), mid, b});
  }
  // What the tolerance left at a split point lies within a step of the maximum itself.
  if (std::isfinite(best.time) && best.time > 0.0) {
    const double h = s.Step(best.time);
    offerPeakIn(std::max(0.0, best.time - h), std::min(s.horizon, best.time + h));
  }
  return true;
}

// Backward from where the envelope is inside the band: the first crossing met is the last.
// A negative result: the search did not end.
double SearchSettling(const Search& s) {
  const double band = s.limits.settlingBand * s.level;
  double t = s.anyDecaying ? s.EnvelopeBelow(band) : 0.0;
  double stride = 0.0;
  for (int steps = 0; t > 0.0; ++steps) {
    if (steps > kStepBound) return -1.0;
    const double h = std::min(s.Step(t), s.Step(std::max(0.0, t - s.Step(t))));
    if (stride > h) {
      const double start = std::max(0.0, t - stride);
      const Range r = RestRange(s.form, start, t);
      if ((r.hi <= band && r.lo >= -band) || s.Monotonic(start, t)) {
        // Monotonic, y leaves the band at most once in here, and it is inside at t.
        if (s.Outside(start) > 0.0) {
          return BisectSign([&](double u) { return s.Outside(u); }, start, t);
        }
        t = start;
        stride *= 2.0;
      } else {
        stride = stride / 2.0 > h ? stride / 2.0 : 0.0;
      }
      continue;
    }
    const double before = std::max(0.0, t - h);
    // An excursion that only just leaves the band between two steps does so at its
    // extreme, a root of dy/dt.
    double leaves = before;
    if ((s.Slope(before) > 0.0) != (s.Slope(t) > 0.0)) {
      const double te = BisectSign([&](double u) { return s.Slope(u); }, before, t);
      if (s.Outside(te) > 0.0) leaves = te;
    }
    if (s.Outside(leaves) > 0.0) {
      return BisectSign([&](double u) { return s.Outside(u); }, leaves, t);
    }
    t = before;
    stride = 2.0 * h;
  }
  return 0.0;
}

}  // namespace

StepMetrics ComputeStepMetrics(const ClosedForm& form, const StepLimits& limits) {
  StepMetrics m;  // every entry none
  if (!form.valid) return m;
  Search s{form, limits, SlopeForm(form)};
  double slowest = 0.0;  // the largest real part among the decaying poles (negative)
  int highestPower = 0;
  for (int i = 0; i < form.termCount; ++i) {
    const PoleTerms& term = form.terms[i];
    if (IsStepPole(term)) {
      if (term.multiplicity != 1) return m;  // a pole of the system at the origin
      s.finalValue = term.coefficients[1].re;
      continue;
    }
    const double size = portable::Hypot(term.pole.re, term.pole.im);
    if (!(term.pole.re < -kDecayTolerance * size)) return m;  // unstable or marginal
    slowest = s.anyDecaying ? std::max(slowest, term.pole.re) : term.pole.re;
    highestPower = std::max(highestPower, term.multiplicity - 1);
    s.anyDecaying = true;
  }
  m.finalValue = Readout::Of(s.finalValue);
  s.level = std::fabs(s.finalValue);
  s.sign = s.finalValue < 0.0 ? -1.0 : 1.0;
  s.scale = std::max(s.level, std::fabs(ClosedFormValue(form, 0.0)));
  for (int i = 0; i < form.termCount; ++i)
    for (int k = 1; k <= form.terms[i].multiplicity; ++k)
      s.scale = std::max(s.scale, portable::Abs(ToCx(form.terms[i].coefficients[k])));
  // Past this every term of the envelope decreases, so it bounds |y - y(∞)| from there on.
  s.decreasing = s.anyDecaying ? highestPower / -slowest : 0.0;
  s.timeScale = s.anyDecaying ? 1.0 / -slowest : 1.0;
  s.horizon = s.anyDecaying ? s.EnvelopeBelow(kEnvelopeEnd * (s.level > 0.0 ? s.level : s.scale))
                            : 0.0;

  const double tolerance = 1e-13 * (s.level > 0.0 ? s.level : s.scale);
  Extreme highest, lowest;  // of sign·y, the latter negated
  if (!LargestOf(s, 1.0, tolerance, highest) || !LargestOf(s, -1.0, tolerance, lowest))
    return StepMetrics{m.finalValue, {}, {}, {}, {}, {}, {}};
  const Extreme& peak = highest.value >= lowest.value ? highest : lowest;
  m.peak = Readout::Of(peak.value);
  m.peakTime = std::isinf(peak.time) ? Readout::Infinite() : Readout::Of(peak.time);
  if (s.level > 0.0) {
    const double settle = SearchSettling(s);
    if (settle < 0.0) return StepMetrics{m.finalValue, {}, {}, {}, {}, {}, {}};
    m.settlingTime = Readout::Of(settle);
    const Readout low = FirstReach(s, limits.riseLow * s.level);
    const Readout high = low.HasValue() ? FirstReach(s, limits.riseHigh * s.level) : low;
    if (low.HasValue() && high.HasValue()) m.riseTime = Readout::Of(high.value - low.value);
    m.overshoot = Readout::Of(std::max(0.0, highest.value - s.level) / s.level * 100.0);
    m.undershoot = Readout::Of(std::max(0.0, lowest.value) / s.level * 100.0);
  }
  return m;
}

}  // namespace talpore
