// p(x) = 0 on (lo, hi): monotone pieces between the roots of p', each bracket narrowed to
// neighbouring reals.
#include "numeric/real_roots.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>

#include "numeric/portable_lanes.h"

namespace talpore {

namespace {

constexpr double kEpsilon = std::numeric_limits<double>::epsilon();
// Enough points to reach neighbouring reals from any finite interval: halvings, with at
// most one Newton step between two of them.
constexpr int kBisectionSteps = 4400;
// Relative step below which a root that only cuts is taken as found.
constexpr double kCutPrecision = 1e-9;

// Sum of |c_k|·|x|^k: the size of the terms p(x) adds, so rounding can be told apart.
double TermScale(const PowerPolynomial& p, double x) {
  double s = 0.0;
  for (int k = p.degree; k >= 0; --k) s = s * std::fabs(x) + std::fabs(p.c[k]);
  return s;
}

// `value` is p(x).
bool NearlyZero(const PowerPolynomial& p, double x, double value) {
  return std::fabs(value) <= 32.0 * (p.degree + 1) * kEpsilon * TermScale(p, x);
}

int SignOf(double v) { return (v > 0.0) - (v < 0.0); }

// p, p' and p'' at x by one Horner pass (the three chains side by side).
struct Derivatives {
  double value = 0.0, slope = 0.0, curvature = 0.0;  // curvature: p''/2
};

Derivatives EvaluateDerivatives(const PowerPolynomial& p, double x) {
  Derivatives v;
  for (int k = p.degree; k >= 0; --k) {
    v.curvature = v.curvature * x + v.slope;
    v.slope = v.slope * x + v.value;
    v.value = v.value * x + p.c[k];
  }
  return v;
}

// Laguerre's step from x (the root it moves to is x - step): of the right size even far
// from every root, where Newton's falls short by up to the degree, and cubic near a simple
// root. Newton's where the square root's argument is negative (complex roots near by).
double LaguerreStep(const Derivatives& v, int degree) {
  const double n = degree;
  const double g = v.slope / v.value;
  const double h = g * g - 2.0 * v.curvature / v.value;
  const double root = std::sqrt(std::max((n - 1.0) * (n * h - g * g), 0.0));
  const double denominator = g >= 0.0 ? g + root : g - root;
  return denominator != 0.0 ? n / denominator : v.value / v.slope;
}

// The middle of the bracket: the geometric one across many binades, where the arithmetic
// one would take a halving per binade.
double Middle(double a, double b) {
  if (a > 0.0 && b > 16.0 * a) return std::sqrt(a) * std::sqrt(b);
  if (b < 0.0 && a < 16.0 * b) return -(std::sqrt(-a) * std::sqrt(-b));
  return a + (b - a) / 2.0;
}

// A root of a monotone p on [a, b] where p(a), p(b) have opposite signs: Laguerre's steps
// while they stay inside the bracket and shrink, else the bracket's middle, until its ends
// are neighbouring reals. Every point's sign keeps the bracket, so where the computed p
// changes sign once the result is the crossing halving alone would reach; the steps reach
// it in a few evaluations where halving takes some sixty. A step that has come down to the
// spacing of the reals is doubled, to land beyond the root and close the bracket from the
// other side.
// The search is a state taken one step at a time, so that the searches of several brackets
// of one polynomial interleave: each step waits on its own evaluation, and the processor
// overlaps the others' with it. Each bracket takes the same steps as alone.
struct Bracket {
  double a = 0.0, b = 0.0, valueA = 0.0, valueB = 0.0;
  int signA = 0;
  double x = 0.0, lastStep = 0.0;
  Derivatives v;
  int steps = 0;
  bool done = false;
  double root = 0.0;
};

Bracket MakeBracket(double a, double b, double valueA, double valueB) {
  Bracket r;
  r.a = a, r.b = b, r.valueA = valueA, r.valueB = valueB;
  return r;
}

void StartBracket(const PowerPolynomial& p, Bracket& r) {
  r.signA = SignOf(r.valueA);
  r.x = std::fabs(r.valueA) <= std::fabs(r.valueB) ? r.a : r.b;
  r.v = EvaluateDerivatives(p, r.x);
  r.lastStep = std::numeric_limits<double>::infinity();
}

void Finish(Bracket& r, double root) {
  r.root = root;
  r.done = true;
}

// The end nearer the root in value.
void FinishAtNearerEnd(Bracket& r) {
  Finish(r, std::fabs(r.valueA) <= std::fabs(r.valueB) ? r.a : r.b);
}

void StepBracket(const PowerPolynomial& p, Bracket& r, double enough) {
  if (r.steps++ >= kBisectionSteps) return FinishAtNearerEnd(r);
  const double step = LaguerreStep(r.v, p.degree);
  bool stepped = false;
  double next = 0.0;
  if (std::isfinite(step) && std::fabs(step) < r.lastStep / 2.0) {
    double target = r.x - step;
    if (std::fabs(step) <= enough * std::fabs(r.x) && target > r.a && target < r.b)
      return Finish(r, target);
    if (std::fabs(step) <= 4.0 * kEpsilon * std::fabs(r.x)) target = r.x - 2.0 * step;
    if (target == r.x) target = std::nextafter(r.x, step > 0.0 ? r.a : r.b);
    if (target > r.a && target < r.b) next = target, stepped = true;
  }
  // The middle (two square roots across binades) only where no step is taken.
  if (!stepped) next = Middle(r.a, r.b);
  r.lastStep = stepped ? std::fabs(step) : std::numeric_limits<double>::infinity();
  if (!(next > r.a && next < r.b)) return FinishAtNearerEnd(r);
  r.x = next;
  r.v = EvaluateDerivatives(p, next);
  const int s = SignOf(r.v.value);
  if (s == 0) return Finish(r, next);
  const bool keepsA = s != r.signA;
  r.a = keepsA ? r.a : next;
  r.valueA = keepsA ? r.valueA : r.v.value;
  r.b = keepsA ? next : r.b;
  r.valueB = keepsA ? r.v.value : r.valueB;
}

// Each bracket's root, the searches taking their steps in turn.
void SolveBrackets(const PowerPolynomial& p, Bracket* brackets, int count, double enough) {
  for (int i = 0; i < count; ++i) StartBracket(p, brackets[i]);
  for (bool active = count > 0; active;) {
    active = false;
    for (int i = 0; i < count; ++i) {
      if (brackets[i].done) continue;
      StepBracket(p, brackets[i], enough);
      active = active || !brackets[i].done;
    }
  }
}

double Bisect(const PowerPolynomial& p, double a, double b, double valueA, double valueB,
              double enough = 0.0) {
  Bracket r = MakeBracket(a, b, valueA, valueB);
  SolveBrackets(p, &r, 1, enough);
  return r.root;
}

void Append(RealRootList& list, double x, bool signChange) {
  if (list.count > 0) {
    const double last = list.roots[list.count - 1];
    if (std::fabs(x - last) <= 4.0 * kEpsilon * std::max(std::fabs(x), std::fabs(last))) {
      list.signChange[list.count - 1] = list.signChange[list.count - 1] || signChange;
      return;
    }
  }
  if (list.count < kLargestPowerDegree) {
    list.roots[list.count] = x;
    list.signChange[list.count] = signChange;
    ++list.count;
  }
}

}  // namespace

double EvaluatePower(const PowerPolynomial& p, double x) {
  double v = 0.0;
  for (int k = p.degree; k >= 0; --k) v = v * x + p.c[k];
  return v;
}

PowerPolynomial DerivativeOf(const PowerPolynomial& p) {
  // Made from a copy of p, whose coefficients past its degree are 0: a copy goes through the
  // vector registers, where clearing a new polynomial takes a string instruction slow to
  // start. Add, Multiply, TimesX and SumOfProducts start from a copy alike.
  PowerPolynomial d = p;
  d.degree = std::max(p.degree - 1, 0);
  for (int k = 1; k <= p.degree; ++k) d.c[k - 1] = k * p.c[k];
  d.c[p.degree] = 0.0;
  return d;
}

PowerPolynomial Add(const PowerPolynomial& a, const PowerPolynomial& b, double bScale) {
  PowerPolynomial s = a.degree >= b.degree ? a : b;  // every coefficient written or already 0
  s.degree = std::max(a.degree, b.degree);
  for (int k = 0; k <= s.degree; ++k) {
    s.c[k] = (k <= a.degree ? a.c[k] : 0.0) + bScale * (k <= b.degree ? b.c[k] : 0.0);
  }
  return s;
}

namespace {

// m[k] = sum of x[i]·y[k - i] for k up to `degree`, each summed from 0 in the order of i and
// held in a register until complete (a sum stored and read back at each term would wait on
// the store). T: a double, or a value and its size side by side.
template <typename T>
void Convolve(const T* x, int xDegree, const T* y, int yDegree, int degree, T* m) {
  for (int k = 0; k <= degree; ++k) {
    T sum{};
    for (int i = std::max(0, k - yDegree); i <= std::min(k, xDegree); ++i) sum += x[i] * y[k - i];
    m[k] = sum;
  }
}

}  // namespace

PowerPolynomial Multiply(const PowerPolynomial& a, const PowerPolynomial& b) {
  PowerPolynomial m = a;  // every coefficient written or already 0
  m.degree = std::min(a.degree + b.degree, kLargestPowerDegree);
  Convolve(a.c.data(), a.degree, b.c.data(), b.degree, m.degree, m.c.data());
  return m;
}

PowerPolynomial TimesX(const PowerPolynomial& p) {
  PowerPolynomial m = p;  // shifted in place, from the top
  m.degree = std::min(p.degree + 1, kLargestPowerDegree);
  for (int k = m.degree; k >= 1; --k) m.c[k] = m.c[k - 1];
  m.c[0] = 0.0;
  return m;
}

PowerPolynomial Trimmed(const PowerPolynomial& p) {
  PowerPolynomial t = p;
  while (t.degree > 0 && t.c[t.degree] == 0.0) --t.degree;
  return t;
}

namespace {

bool IsRounding(double c, const PowerPolynomial& size, int k) {
  return std::fabs(c) <= 64.0 * kEpsilon * (k <= size.degree ? size.c[k] : 0.0);
}

}  // namespace

PowerPolynomial Trimmed(const PowerPolynomial& p, const PowerPolynomial& size) {
  PowerPolynomial t = p;
  while (t.degree > 0 && IsRounding(t.c[t.degree], size, t.degree)) {
    t.c[t.degree] = 0.0;
    --t.degree;
  }
  return Trimmed(t);
}

bool IsFinitePolynomial(const PowerPolynomial& p) {
  for (int k = 0; k <= p.degree; ++k) {
    if (!std::isfinite(p.c[k])) return false;
  }
  return true;
}

bool IsZeroPolynomial(const PowerPolynomial& p, const PowerPolynomial& size) {
  for (int k = 0; k <= p.degree; ++k) {
    if (!IsRounding(p.c[k], size, k)) return false;
  }
  return true;
}

AxisParts SplitOnImaginaryAxis(const CoeffArray& coefficients, int degree, double scale) {
  AxisParts parts;
  parts.even.degree = degree / 2;
  parts.odd.degree = degree >= 1 ? (degree - 1) / 2 : 0;
  // (jw)^p = (-1)^(p/2)·w^p for even p, jw·(-1)^((p-1)/2)·w^(p-1) for odd p.
  for (int p = 0; p <= degree; ++p) {
    const double a = scale * coefficients[degree - p];
    const int k = p / 2;
    const double sign = (k % 2 == 0) ? 1.0 : -1.0;
    if (p % 2 == 0) {
      parts.even.c[k] = sign * a;
    } else {
      parts.odd.c[k] = sign * a;
    }
  }
  return parts;
}

PowerPolynomial Magnitudes(const PowerPolynomial& p) {
  PowerPolynomial m = p;
  for (int k = 0; k <= m.degree; ++k) m.c[k] = std::fabs(m.c[k]);
  return m;
}

SizedPolynomial WithMagnitudes(const PowerPolynomial& p) { return {p, Magnitudes(p)}; }

SizedPolynomial SquareOnAxis(const AxisParts& a) {
  const SizedPolynomial e = WithMagnitudes(a.even), o = WithMagnitudes(a.odd);
  return SumOfProducts(e, e, o, o, 1.0, true);
}

namespace {

// A polynomial's value and size side by side, one lane each.
using SizedTerms = std::array<portable::Doubles, kLargestPowerDegree + 1>;

SizedTerms Lanes(const SizedPolynomial& p) {
  SizedTerms t;
  for (int k = 0; k <= p.value.degree; ++k) t[k] = portable::Doubles{p.value.c[k], p.size.c[k]};
  return t;
}

// Multiply's product (times x^shift), both lanes at once.
int ProductLanes(const SizedPolynomial& a, const SizedPolynomial& b, int shift, SizedTerms& m) {
  const SizedTerms x = Lanes(a), y = Lanes(b);
  const int degree = a.value.degree + b.value.degree;
  Convolve(x.data(), a.value.degree, y.data(), b.value.degree, degree, m.data() + shift);
  for (int k = 0; k < shift; ++k) m[k] = portable::Doubles{0.0, 0.0};
  return degree + shift;
}

bool SameDegrees(const SizedPolynomial& p) { return p.value.degree == p.size.degree; }

}  // namespace

SizedPolynomial SumOfProducts(const SizedPolynomial& a, const SizedPolynomial& b,
                              const SizedPolynomial& c, const SizedPolynomial& d, double sign,
                              bool timesX) {
  const int shift = timesX ? 1 : 0;
  if (!(SameDegrees(a) && SameDegrees(b) && SameDegrees(c) && SameDegrees(d)) ||
      a.value.degree + b.value.degree > kLargestPowerDegree ||
      c.value.degree + d.value.degree + shift > kLargestPowerDegree) {
    PowerPolynomial second = Multiply(c.value, d.value), secondSize = Multiply(c.size, d.size);
    if (timesX) second = TimesX(second), secondSize = TimesX(secondSize);
    return {Add(Multiply(a.value, b.value), second, sign),
            Add(Multiply(a.size, b.size), secondSize)};
  }
  SizedTerms first, second;
  const int firstDegree = ProductLanes(a, b, 0, first);
  const int secondDegree = ProductLanes(c, d, shift, second);
  SizedPolynomial s = a;  // every coefficient written or already 0
  s.value.degree = s.size.degree = std::max(firstDegree, secondDegree);
  // Add's zeros beyond the shorter one's degree.
  for (int k = firstDegree + 1; k <= s.value.degree; ++k) first[k] = portable::Doubles{0.0, 0.0};
  for (int k = secondDegree + 1; k <= s.value.degree; ++k) second[k] = portable::Doubles{0.0, 0.0};
  const portable::Doubles scale = {sign, 1.0};
  for (int k = 0; k <= s.value.degree; ++k) {
    const portable::Doubles sum = first[k] + scale * second[k];
    s.value.c[k] = sum[0];
    s.size.c[k] = sum[1];
  }
  return s;
}

namespace {

// RootBound of a polynomial without zero leading coefficients, of degree >= 1.
double BoundOfTrimmed(const PowerPolynomial& t) {
  double ratio = 0.0;
  for (int k = 0; k < t.degree; ++k) ratio = std::max(ratio, std::fabs(t.c[k] / t.c[t.degree]));
  // Beyond 2^53 the 1 is lost and the bound would be the largest root itself, which the open
  // intervals of the search leave out: a few units of the last place more keep it inside.
  return (1.0 + ratio) * (1.0 + 8.0 * std::numeric_limits<double>::epsilon());
}

}  // namespace

double RootBound(const PowerPolynomial& p) {
  const PowerPolynomial t = Trimmed(p);
  return t.degree == 0 ? 0.0 : BoundOfTrimmed(t);
}

namespace {

// Descartes' rule of signs: the sign changes between the nonzero coefficients bound the
// number of positive roots, and exceed it by an even number.
int SignVariations(const PowerPolynomial& p) {
  int variations = 0, last = 0;
  for (int k = 0; k <= p.degree; ++k) {
    const int s = SignOf(p.c[k]);
    if (s == 0) continue;
    variations += last != 0 && s != last;
    last = s;
  }
  return variations;
}

// On (lo, hi) = (0, hi) with hi beyond every root, the rule settles the search at once
// where it allows no positive root, or exactly one (simple, bracketed by 0 and hi): true
// then.
bool SettledBySigns(const PowerPolynomial& p, double hi, double enough, RealRootList& list) {
  const int variations = SignVariations(p);
  if (variations == 0) return true;
  if (variations > 1 || p.c[0] == 0.0) return false;
  const double atHi = EvaluatePower(p, hi);
  if (SignOf(atHi) != -SignOf(p.c[0])) return false;
  Append(list, Bisect(p, 0.0, hi, p.c[0], atHi, enough), true);
  return true;
}

// `beyondEveryRoot`: lo is 0 and hi exceeds every root's modulus, and so every root of each
// derivative's (whose roots lie in the convex hull of p's).
// `depth`: how many derivatives down from the polynomial asked for. Its own roots and those
// of its derivative (where it only touches 0) are found to full precision; those further
// down only cut the next one up into monotone pieces, where half the digits do: p is flat
// at a root of p', and moves by the square of the cut's error.
RealRootList RootsBetween(const PowerPolynomial& p, double lo, double hi, bool beyondEveryRoot,
                          int depth) {
  RealRootList list;
  const double enough = depth >= 2 ? kCutPrecision : 0.0;
  if (beyondEveryRoot && SettledBySigns(p, hi, enough, list)) return list;
  // Cut points: lo, the roots of p' inside, hi.
  std::array<double, kLargestPowerDegree + 2> cuts{};
  int cutCount = 0;
  cuts[cutCount++] = lo;
  if (p.degree >= 2) {
    const RealRootList critical =
        RootsBetween(DerivativeOf(p), lo, hi, beyondEveryRoot, depth + 1);
    for (int i = 0; i < critical.count; ++i) cuts[cutCount++] = critical.roots[i];
  }
  cuts[cutCount++] = hi;
  std::array<double, kLargestPowerDegree + 2> values{};
  for (int i = 0; i < cutCount; ++i) values[i] = EvaluatePower(p, cuts[i]);
  // The roots in order, those of sign changes searched for together once all are known.
  struct Found {
    double x = 0.0;
    bool signChange = true;
    int bracket = -1;  // the root is that bracket's
  };
  std::array<Found, kLargestPowerDegree + 1> found;
  std::array<Bracket, kLargestPowerDegree + 1> brackets;
  int foundCount = 0, bracketCount = 0;
  for (int i = 0; i + 1 < cutCount; ++i) {
    const double a = cuts[i], b = cuts[i + 1];
    const bool interiorA = i > 0;
    if (interiorA && NearlyZero(p, a, values[i])) {
      const double before = EvaluatePower(p, std::max(lo, a - (a - cuts[i - 1]) / 2.0));
      const double after = EvaluatePower(p, a + (b - a) / 2.0);
      found[foundCount++] = {a, SignOf(before) * SignOf(after) < 0};
      continue;
    }
    const int sa = SignOf(values[i]), sb = SignOf(values[i + 1]);
    if (sa == 0 && interiorA) {
      found[foundCount++] = {a, true};
    } else if (sa != 0 && sb != 0 && sa != sb) {
      brackets[bracketCount] = MakeBracket(a, b, values[i], values[i + 1]);
      found[foundCount++] = {0.0, true, bracketCount++};
    }
  }
  SolveBrackets(p, brackets.data(), bracketCount, enough);
  for (int i = 0; i < foundCount; ++i) {
    const Found& f = found[i];
    Append(list, f.bracket >= 0 ? brackets[f.bracket].root : f.x, f.signChange);
  }
  return list;
}

}  // namespace

namespace {

// p on a piece (a, b) of the interval as P(y) = p(a + (b - a)·y), y in (0, 1), beside the
// sizes of the terms that made each coefficient: terms[k] = {coefficient, size}, side by
// side in two lanes, so that one operation updates both. `rounds` counts the passes that
// rounded them. `valueA`, `valueB`: p(a), p(b), kept from the split that made the piece.
using Term = portable::Doubles;
struct Piece {
  double a = 0.0, b = 0.0;
  double valueA = 0.0, valueB = 0.0;
  std::array<Term, kLargestPowerDegree + 1> terms{};
  int rounds = 0;
};

// P(y) becomes P(y + shift): Horner's scheme n times over (the sizes by |shift|).
void Shift(Piece& q, int n, double shift) {
  const Term step = {shift, std::fabs(shift)};
  for (int i = 0; i < n; ++i) {
    for (int k = n - 1; k >= i; --k) q.terms[k] += step * q.terms[k + 1];
  }
  ++q.rounds;
}

// P(y) becomes P(factor·y).
void Scale(Piece& q, int n, double factor) {
  double power = 1.0;
  for (int k = 0; k <= n; ++k, power *= factor) q.terms[k] *= power;
  ++q.rounds;
}

// A coefficient whose sign its rounding may have changed.
bool SignLost(const Piece& q, int n, Term t) {
  return !(std::fabs(t[0]) > 4.0 * (n + 1) * (q.rounds + 1) * kEpsilon * t[1]);
}

// Descartes' count on the piece: the sign variations of (1 + t)^n·P(1/(1 + t)), whose
// positive roots are P's on (0, 1). It exceeds their number by an even number, is 0 when no
// root lies in the disc on the diameter (a, b) and 1 when the only root near the piece is
// one simple real root; counts above 2 are given as 2. -1 where a coefficient's sign is
// lost in rounding.
int Variations(const Piece& piece, int n) {
  std::array<Term, kLargestPowerDegree + 1> t;
  for (int k = 0; k <= n; ++k) t[k] = piece.terms[n - k];
  // The shift by 1, each pass leaving one more coefficient final, lowest first: the count
  // stops at 2, where only "more than one" matters.
  int variations = 0, last = 0;
  for (int i = 0; i <= n; ++i) {
    for (int k = n - 1; k >= i; --k) t[k] += t[k + 1];
    if (SignLost(piece, n, t[i])) return -1;
    const int s = SignOf(t[i][0]);
    variations += last != 0 && s != last;
    last = s;
    if (variations >= 2) return variations;
  }
  return variations;
}

// From this degree on the counts cost less than the descent through every derivative.
constexpr int kIsolationDegree = 8;
// Splits at most this many times before the search by the derivatives takes over.
constexpr int kIsolationBudget = 24;

// Near the middle of (a, b), but off the simple numbers (integers, powers of two and ten)
// where roots often lie, and where p is not 0 to rounding: a root at a split would lose the
// sign of an end of both halves. NaN where no such point is found; `value` is p there.
double SplitPoint(const PowerPolynomial& p, double a, double b, double& value) {
  const double middle = Middle(a, b);
  for (const double fraction : {0.9171, 0.7313, 0.5437}) {
    const double m = a + (middle - a) * fraction;
    value = EvaluatePower(p, m);
    if (!NearlyZero(p, m, value)) return m;
  }
  return std::numeric_limits<double>::quiet_NaN();
}

// The pieces of one root each, in ascending order, whose roots are searched for together.
struct Isolated {
  std::array<Bracket, kLargestPowerDegree> brackets;
  int count = 0;
};

// The piece's roots by Descartes' counts, split at its middle while a count exceeds 1 (or is
// lost to rounding), each left as a bracket in `isolated`. False when `budget` splits do not
// settle every root: double roots and clusters are left to the search by the derivatives.

bool Isolate(const PowerPolynomial& p, const Piece& piece, int& budget, Isolated& isolated) {
  const int n = p.degree;
  const int count = Variations(piece, n);
  if (count == 0) return true;
  if (count == 1) {
    if (SignOf(piece.valueA) * SignOf(piece.valueB) >= 0) return false;
    if (isolated.count == kLargestPowerDegree) return false;
    isolated.brackets[isolated.count++] = MakeBracket(piece.a, piece.b, piece.valueA, piece.valueB);
    return true;
  }
  if (--budget < 0) return false;
  double valueM = 0.0;
  const double m = SplitPoint(p, piece.a, piece.b, valueM);
  if (!(m > piece.a && m < piece.b)) return false;
  const double fraction = (m - piece.a) / (piece.b - piece.a);
  Piece left = piece, right = piece;
  left.b = right.a = m;
  left.valueB = right.valueA = valueM;
  Scale(left, n, fraction);
  Shift(right, n, fraction);
  Scale(right, n, 1.0 - fraction);
  return Isolate(p, left, budget, isolated) && Isolate(p, right, budget, isolated);
}

// frexp's exponent of a finite r > 0 (r < 2^e <= 2r), read from the bits where r is normal:
// the bound takes one for each coefficient, where the library call would cost more than the
// rest of its work.
int BinaryExponent(double r) {
  std::uint64_t bits = 0;
  std::memcpy(&bits, &r, sizeof bits);
  const int biased = static_cast<int>((bits >> 52) & 0x7ff);
  if (biased != 0) return biased - 1022;
  int e = 0;
  std::frexp(r, &e);
  return e;
}

// Above every root's modulus, and within a factor 4 of Fujiwara's bound,
// 2·max |c[n-k]/c[n]|^(1/k) (the last term halved): each k-th root taken up to a power of two
// from the exponent alone, which is exact and needs no logarithm. Infinite where a ratio
// overflows.
double PowerOfTwoRootBound(const PowerPolynomial& p) {
  const int n = p.degree;
  int largest = std::numeric_limits<int>::min();
  for (int k = 1; k <= n; ++k) {
    const double ratio = std::fabs(p.c[n - k] / p.c[n]) / (k == n ? 2.0 : 1.0);
    if (!std::isfinite(ratio)) return std::numeric_limits<double>::infinity();
    if (ratio == 0.0) continue;
    const int e = BinaryExponent(ratio);  // ratio < 2^e
    largest = std::max(largest, e >= 0 ? (e + k - 1) / k : -((-e) / k));
  }
  return largest == std::numeric_limits<int>::min() ? 0.0 : std::ldexp(2.0, largest);
}

// On (0, hi), hi beyond every root: the piece (low, top) between bounds of the roots'
// moduli (p's and its reverse's), whose middles are geometric ones across the binades the
// roots span.
bool IsolateByCounts(const PowerPolynomial& p, double hi, RealRootList& list) {
  PowerPolynomial reversed;
  reversed.degree = p.degree;
  for (int k = 0; k <= p.degree; ++k) reversed.c[k] = p.c[p.degree - k];
  Piece whole;
  whole.a = 1.0 / PowerOfTwoRootBound(reversed);
  whole.b = std::min(hi, PowerOfTwoRootBound(p));
  if (!(whole.a > 0.0 && whole.a < whole.b)) return false;
  whole.valueA = EvaluatePower(p, whole.a);
  whole.valueB = EvaluatePower(p, whole.b);
  if (whole.valueA == 0.0 || whole.valueB == 0.0) return false;
  for (int k = 0; k <= p.degree; ++k) whole.terms[k] = Term{p.c[k], std::fabs(p.c[k])};
  Shift(whole, p.degree, whole.a);
  Scale(whole, p.degree, whole.b - whole.a);
  int budget = kIsolationBudget;
  Isolated isolated;
  if (!Isolate(p, whole, budget, isolated)) return false;
  SolveBrackets(p, isolated.brackets.data(), isolated.count, 0.0);
  for (int i = 0; i < isolated.count; ++i) Append(list, isolated.brackets[i].root, true);
  return true;
}

}  // namespace

namespace {

// p without zero leading coefficients, of degree >= 1, and lo < hi.
RealRootList RootsOfTrimmed(const PowerPolynomial& p, double lo, double hi, bool beyondEveryRoot) {
  // Descartes' counts settle simple roots in a few splits; where they do not, the search by
  // the derivatives starts afresh, so the list never mixes the two.
  if (beyondEveryRoot && p.degree >= kIsolationDegree && p.c[0] != 0.0) {
    RealRootList list;
    if (IsolateByCounts(p, hi, list)) return list;
  }
  return RootsBetween(p, lo, hi, beyondEveryRoot, 0);
}

}  // namespace

RealRootList RealRootsBetween(const PowerPolynomial& raw, double lo, double hi) {
  const PowerPolynomial p = Trimmed(raw);
  if (!(lo < hi) || p.degree == 0) return {};
  return RootsOfTrimmed(p, lo, hi, lo == 0.0 && hi >= BoundOfTrimmed(p));
}

RealRootList PositiveRealRoots(const PowerPolynomial& raw) {
  const PowerPolynomial p = Trimmed(raw);
  if (p.degree == 0) return {};
  return RootsOfTrimmed(p, 0.0, BoundOfTrimmed(p), true);
}

}  // namespace talpore
