// N = -(change of arg(1 + H·G(s)) along the contour)/2π, the contour traced from s = 0 to
// s = +j∞ and doubled by the symmetry G(conj s) = conj G(s).
#include "frequency/nyquist_count.h"

#include <algorithm>
#include <cmath>
#include <complex>
#include <limits>
#include <numbers>
#include <optional>

#include "frequency/axis_crossings.h"
#include "frequency/exact_response.h"
#include "model/transfer_function.h"
#include "numeric/portable_math.h"
#include "numeric/roots.h"

namespace talpore {

namespace {

using Cx = std::complex<double>;
constexpr double kPi = std::numbers::pi;
// A root whose real part is this small beside its size lies on the axis.
constexpr double kAxisTolerance = 1e-9;
// One accepted step may turn the value by at most this angle, so no turn is missed.
constexpr double kLargestTurn = 0.3;
constexpr double kSmallestStep = 1e-14;  // relative to the distance from the origin
constexpr int kStepBound = 2000000;

// tan(kLargestTurn): a step turns by more than kLargestTurn when its cross product
// exceeds this times its dot product, so no arctangent is needed to tell.
constexpr double kLargestTurnTangent = 0.30933624960962325;

// Whether the turn from last to value, arg(value/last), exceeds kLargestTurn: from
// value·conj(last), which needs no complex division, unless that product leaves the
// double's range.
bool TurnsTooFar(Cx value, Cx last) {
  const double dot = value.real() * last.real() + value.imag() * last.imag();
  const double cross = value.imag() * last.real() - value.real() * last.imag();
  if (std::isfinite(dot) && std::isfinite(cross) && (dot != 0.0 || cross != 0.0))
    return !(dot > 0.0) || std::fabs(cross) > kLargestTurnTangent * dot;
  return !(std::fabs(portable::Arg(portable::Divide(value, last))) <= kLargestTurn);
}

// |v| from its square where that is in range (most steps take it twice), else by hypot.
double Modulus(Cx v) {
  const double square = v.real() * v.real() + v.imag() * v.imag();
  return std::isfinite(square) && square > 1e-300 ? std::sqrt(square) : portable::Abs(v);
}

// The principal argument in (-pi, pi], a signed zero counted as +0.
double Argument(Cx v) { return portable::Atan2(v.imag() + 0.0, v.real()); }

struct Roots {
  int count = 0;
  RootSet set;
};

bool OnAxis(double re, double im) {
  return re == 0.0 || std::fabs(re) <= kAxisTolerance * portable::Hypot(re, im);
}

Cx Evaluate(const CoeffArray& c, int degree, Cx s) {
  Cx v = 0.0;
  for (int i = 0; i <= degree; ++i) v = v * s + c[i];
  return v;
}

// n/d as n·conj(d)/|d|² where every part is far inside the double's range (the library's
// division checks for every special case first); otherwise by that division.
Cx Quotient(Cx n, Cx d) {
  constexpr double kLow = 1e-140, kHigh = 1e140;
  const double dSize = std::max(std::fabs(d.real()), std::fabs(d.imag()));
  const double nSize = std::max(std::fabs(n.real()), std::fabs(n.imag()));
  if (!(dSize > kLow && dSize < kHigh && nSize < kHigh)) return portable::Divide(n, d);
  const double d2 = d.real() * d.real() + d.imag() * d.imag();
  return {(n.real() * d.real() + n.imag() * d.imag()) / d2,
          (n.imag() * d.real() - n.real() * d.imag()) / d2};
}

struct Loop {
  CoeffArray num{}, den{};
  int numDegree = 0, denDegree = 0;
  double gain = 1.0;
  Cx OnePlus(Cx s) const { return 1.0 + gain * Quotient(Evaluate(num, numDegree, s), Evaluate(den, denDegree, s)); }
  // At s = jw, from the even and odd parts in real arithmetic.
  Cx OnePlusOnAxis(double w) const {
    const Complex n = EvaluateOnImaginaryAxis(num, numDegree, w);
    const Complex d = EvaluateOnImaginaryAxis(den, denDegree, w);
    return 1.0 + gain * Quotient(Cx(n.re, n.im), Cx(d.re, d.im));
  }
};

// Tracks the argument of 1 + L along a path, refining where it turns fast or passes near a
// root of D or D + H·N.
class ArgumentTracker {
 public:
  // `scale` is the smallest size the system has (its smallest nonzero root).
  ArgumentTracker(const Loop& loop, const Roots& poles, const Roots& closed, double scale)
      : loop_(loop), poles_(poles), closed_(closed), scale_(scale) {}

  bool throughMinusOne() const { return through_; }
  // The angle turned: the argument's change, plus a whole turn for each step across the
  // negative real axis (where the principal argument jumps by 2pi).
  double total() const {
    return Argument(last_) - startArgument_ + 2.0 * kPi * crossings_ + closing_;
  }

  void Start(Cx s) {
    last_ = loop_.OnePlus(s);
    startArgument_ = Argument(last_);
  }

  // Along s(t) from t0 to t1, where |ds/dt| = speed (kOnAxis: s = jt, speed 1). Steps are a
  // tenth of the distance to the nearest root, so they follow any scale the system has, and
  // halve where the value turns fast.
  template <bool kOnAxis, typename Path>
  void Follow(Path path, double t0, double t1, double speed) {
    double t = t0;
    int steps = 0;
    while (t < t1 && steps++ < kStepBound) {
      const Cx here = path(t);
      const double size = kOnAxis ? t : Modulus(here);
      const double local = std::max(size, scale_);
      const double near = std::max(NearestRoot(here, size), 1e-9 * local);
      const double smallest = kSmallestStep * local / speed;
      double h = std::max(std::min({t1 - t, (t1 - t0) / 20.0, 0.1 * near / speed}), smallest);
      for (;;) {
        const double next = std::min(t1, t + h);
        const Cx value = kOnAxis ? loop_.OnePlusOnAxis(next) : loop_.OnePlus(path(next));
        const bool tooFar = TurnsTooFar(value, last_);
        if (tooFar && h > smallest) {
          h = std::max(h / 2.0, smallest);
          continue;
        }
        if (tooFar || !(next > t)) through_ = true;
        Cross(value);
        last_ = value;
        t = next > t ? next : t1;
        break;
      }
    }
    if (t < t1) through_ = true;  // not followed to its end: no count
  }

  // Straight on to the value at infinity, which the far end of the axis has come close to.
  // The last step, added once the path is done with.
  void Close(Cx atInfinity) { closing_ = portable::Arg(portable::Divide(atInfinity, last_)); }

 private:
  // The nearest root chosen by squared distances, its distance then taken once: a step
  // evaluates this at every root, and the square root is most of the work.
  double NearestRoot(Cx s, double size) const {
    double nearest2 = std::numeric_limits<double>::infinity();
    Cx nearest = s;
    for (const Roots* r : {&poles_, &closed_}) {
      for (int i = 1; i <= r->count; ++i) {
        const Cx d = s - Cx(r->set.re[i], r->set.im[i]);
        const double d2 = d.real() * d.real() + d.imag() * d.imag();
        if (d2 < nearest2) {
          nearest2 = d2;
          nearest = d;
        }
      }
    }
    const double distance = std::isfinite(nearest2) ? std::sqrt(nearest2) : portable::Abs(nearest);
    return std::min(size + scale_, distance);
  }

  // A step that turns little crosses the real axis on its negative side when its ends lie
  // left of the imaginary axis and on either side of the real one.
  void Cross(Cx value) {
    if (value.real() + last_.real() >= 0.0) return;
    const bool wasLower = last_.imag() < 0.0, isLower = value.imag() < 0.0;
    crossings_ += (isLower && !wasLower) - (wasLower && !isLower);
  }

  const Loop& loop_;
  const Roots& poles_;
  const Roots& closed_;
  double scale_;
  Cx last_ = 1.0;
  double startArgument_ = 0.0;
  int crossings_ = 0;
  double closing_ = 0.0;
  bool through_ = false;
};

double CauchyBound(const CoeffArray& c, int degree) {
  double ratio = 0.0;
  for (int i = 1; i <= degree; ++i) ratio = std::max(ratio, std::fabs(c[i] / c[0]));
  return 1.0 + ratio;
}

// The distinct pulsations w >= 0 of the poles on the axis, ascending.
int AxisPulsations(const Roots& poles, double scale, std::array<double, 11>& pulsations) {
  int count = 0;
  for (int i = 1; i <= poles.count; ++i) {
    const double re = poles.set.re[i], im = poles.set.im[i];
    if (!OnAxis(re, im) || im < 0.0) continue;
    bool known = false;
    for (int k = 0; k < count; ++k) {
      known = known || std::fabs(pulsations[k] - im) <= 1e-6 * std::max(scale, im);
    }
    if (!known) pulsations[count++] = im;
  }
  std::sort(pulsations.begin(), pulsations.begin() + count);
  return count;
}

// Half-circle radius: small beside the pulsation and beside every other root.
double IndentRadius(double w, double scale, const Roots& poles, const Roots& closed) {
  const double local = std::max(scale, w);
  double r = 1e-6 * local;
  for (const Roots* set : {&poles, &closed}) {
    for (int i = 1; i <= set->count; ++i) {
      const double d = portable::Abs(Cx(set->set.re[i], set->set.im[i]) - Cx(0.0, w));
      if (d > 1e-5 * local) r = std::min(r, 0.01 * d);
    }
  }
  return r;
}

void CountRoots(const Roots& roots, int& right, int& onAxis) {
  right = onAxis = 0;
  for (int i = 1; i <= roots.count; ++i) {
    if (OnAxis(roots.set.re[i], roots.set.im[i])) {
      ++onAxis;
    } else if (roots.set.re[i] > 0.0) {
      ++right;
    }
  }
}

// The count from following 1 + L along the contour; nullopt where the curve passes
// through -1/H or its turns are no whole number.
std::optional<double> FollowedCount(const Loop& loop, const Roots& poles, const Roots& closed) {
  // The far end of the axis: far beyond every root, where 1 + L is close to its limit.
  double far = CauchyBound(loop.den, loop.denDegree);
  for (int i = 1; i <= closed.count; ++i)
    far = std::max(far, portable::Hypot(closed.set.re[i], closed.set.im[i]));
  far = std::min(far * 1e3, 1e200);
  const double atInfinityValue =
      1.0 + (loop.numDegree == loop.denDegree ? loop.gain * loop.num[0] / loop.den[0] : 0.0);
  const Cx atInfinity(atInfinityValue, 0.0);

  double scale = 0.0;
  for (const Roots* set : {&poles, &closed}) {
    for (int i = 1; i <= set->count; ++i) {
      const double size = portable::Hypot(set->set.re[i], set->set.im[i]);
      if (size > 0.0 && (scale == 0.0 || size < scale)) scale = size;
    }
  }
  scale = scale > 0.0 ? 1e-3 * scale : 1.0;
  std::array<double, 11> axisPoles{};
  const int axisPoleCount = AxisPulsations(poles, scale, axisPoles);
  ArgumentTracker tracker(loop, poles, closed, scale);

  double from = 0.0;
  int next = 0;
  if (axisPoleCount > 0 && axisPoles[0] == 0.0) {
    // A pole at the origin: the quarter circle from the positive real axis to the jw axis.
    const double r = IndentRadius(0.0, scale, poles, closed);
    tracker.Start(Cx(r, 0.0));
    tracker.Follow<false>([r](double a) { return portable::Polar(r, a); }, 0.0, kPi / 2.0, r);
    from = r;
    next = 1;
  } else {
    tracker.Start(Cx(0.0, 0.0));
  }
  for (; next <= axisPoleCount; ++next) {
    const double w = next < axisPoleCount ? axisPoles[next] : far;
    const double r = next < axisPoleCount ? IndentRadius(w, scale, poles, closed) : 0.0;
    const double to = w - r;
    if (to > from) {
      tracker.Follow<true>([](double pulsation) { return Cx(0.0, pulsation); }, from, to, 1.0);
    }
    if (next == axisPoleCount) break;
    tracker.Follow<false>([w, r](double a) { return Cx(0.0, w) + portable::Polar(r, a); },
                          -kPi / 2.0, kPi / 2.0, r);
    from = w + r;
  }

  const bool atInfinityZero = portable::Abs(atInfinity) <= 1e-12;
  if (!atInfinityZero) tracker.Close(atInfinity);
  const double turns = -tracker.total() / kPi;
  // + 0.0: no turns at all is a count of 0, never -0 in the output.
  const double count = std::round(turns) + 0.0;
  if (tracker.throughMinusOne() || atInfinityZero || !std::isfinite(turns) ||
      std::fabs(turns - count) > 0.25)
    return std::nullopt;
  return count;
}

}  // namespace

NyquistCount CountNyquistEncirclements(const FeedbackLoop& feedbackLoop, RandomSource& random,
                                       const FoundLoopRoots& found) {
  NyquistCount result;
  const CoeffArray& num = feedbackLoop.plant.num;
  const CoeffArray& den = feedbackLoop.plant.den;
  const int numDegree = feedbackLoop.plant.numDegree;
  const int denDegree = feedbackLoop.plant.denDegree;
  const double feedbackGain = feedbackLoop.feedbackGain;
  Loop loop{num, den, numDegree, denDegree, feedbackGain};

  Roots poles;
  if (found.poles) {
    poles.set = *found.poles;
    poles.count = found.poleCount;
  } else {
    poles.count = FindRoots(denDegree, den, poles.set, random);
  }
  int poleAxis = 0;
  CountRoots(poles, result.openLoopRightPoles, poleAxis);

  // D + H·N, aligned at the constant term; a leading coefficient cancelled to rounding
  // means one closed-loop root has gone to infinity.
  const CoeffArray closedDen = ClosedLoopDenominator(feedbackLoop.plant, feedbackGain);
  const int lag = denDegree - numDegree;
  int closedDegree = denDegree;
  // Only with deg N = deg D can the leading coefficient cancel.
  const bool lostDegree =
      lag == 0 &&
      std::fabs(closedDen[0]) <=
          16 * 2.220446049250313e-16 * (std::fabs(den[0]) + std::fabs(feedbackGain * num[0]));
  Roots closed;
  if (lostDegree) {
    CoeffArray lower{};
    for (int i = 0; i < denDegree; ++i) lower[i] = closedDen[i + 1];
    closedDegree = denDegree - 1;
    closed.count = FindRoots(closedDegree, lower, closed.set, random);
  } else if (found.closed) {
    closed.set = *found.closed;
    closed.count = found.closedCount;
  } else {
    closed.count = FindRoots(closedDegree, closedDen, closed.set, random);
  }
  CountRoots(closed, result.rootsRightHalf, result.rootsOnAxis);

  // Without poles on the axis the real-axis crossings of L settle the count exactly from
  // polynomials; the contour is followed only where they do not.
  std::optional<double> count;
  if (poleAxis == 0 && !lostDegree) {
    const std::optional<int> crossings =
        found.phaseCrossings && found.loopOnAxis
            ? CountCrossingEncirclements(feedbackLoop.plant, feedbackGain, *found.loopOnAxis,
                                         *found.phaseCrossings)
            : CountCrossingEncirclements(feedbackLoop.plant, feedbackGain);
    if (crossings)
      count = *crossings + 0.0;  // + 0.0: never -0 in the output
  }
  if (!count) count = FollowedCount(loop, poles, closed);
  // A closed-loop root on the axis is a point of the curve at -1/H: no count exists.
  if (result.rootsOnAxis > 0 || !count) {
    result.encirclements = result.closedLoopRightPoles = Readout::None();
  } else {
    result.encirclements = Readout::Of(*count);
    result.closedLoopRightPoles = Readout::Of(*count + result.openLoopRightPoles);
    result.closedLoopStable = *count + result.openLoopRightPoles == 0;
  }
  result.agreesWithRoots =
      result.encirclements.HasValue()
          ? result.rootsOnAxis == 0 && result.closedLoopRightPoles.value == result.rootsRightHalf
          : result.rootsOnAxis > 0 || lostDegree;
  return result;
}

}  // namespace talpore
