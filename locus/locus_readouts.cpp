// Break points: d/ds(-D/N) = 0, i.e. N·D' - D·N' = 0. Crossings: Im(D(jw)·conj N(jw)) = 0.
#include "locus/locus_readouts.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <complex>
#include <limits>
#include <tuple>

#include "numeric/aberth.h"
#include "numeric/portable_math.h"
#include "numeric/real_roots.h"

namespace talpore {

namespace {

using Cx = std::complex<double>;
// A gain whose imaginary part is below this fraction of its size is real.
constexpr double kRealGain = 1e-7;

// CoeffArray (highest power first) to powers lowest first.
PowerPolynomial Powers(const CoeffArray& c, int degree) {
  PowerPolynomial p;
  p.degree = degree;
  for (int k = 0; k <= degree; ++k) p.c[k] = c[degree - k];
  return p;
}

Cx Evaluate(const PowerPolynomial& p, Cx z) {
  Cx v = 0.0;
  for (int k = p.degree; k >= 0; --k) v = v * z + p.c[k];
  return v;
}

// The least sum of squared moves taking root j of `to` (j < count) to a distinct branch
// of `from`: the best over all assignments, by the subsets of branches already taken
// (n²·2^n steps instead of n!). Ties go to the first found, so the choice is fixed.
std::array<int, 8> LeastMoveAssignment(const std::array<Cx, 8>& from, int branches,
                                       const std::array<Cx, 8>& to, int count) {
  constexpr int kSubsets = 1 << 7;
  std::array<double, kSubsets> cost{};
  std::array<signed char, kSubsets> lastBranch{};
  cost.fill(std::numeric_limits<double>::infinity());
  cost[0] = 0.0;
  const int full = 1 << branches;
  for (int taken = 0; taken < full; ++taken) {
    const int j = std::popcount(static_cast<unsigned>(taken));
    if (j >= count || !std::isfinite(cost[taken])) continue;
    for (int branch = 0; branch < branches; ++branch) {
      if (taken & (1 << branch)) continue;
      const int next = taken | (1 << branch);
      const double c = cost[taken] + portable::Norm(to[j] - from[branch]);
      if (c < cost[next]) {
        cost[next] = c;
        lastBranch[next] = static_cast<signed char>(branch);
      }
    }
  }
  int best = -1;
  for (int taken = 0; taken < full; ++taken) {
    if (std::popcount(static_cast<unsigned>(taken)) == count &&
        (best < 0 || cost[taken] < cost[best]))
      best = taken;
  }
  std::array<int, 8> order{};
  for (int j = count - 1; j >= 0; --j) {
    order[j] = lastBranch[best];
    best &= ~(1 << order[j]);
  }
  return order;
}

bool WithinSweep(double gain, int sign, double maxGain) {
  return sign * gain >= 0.0 && std::fabs(gain) <= maxGain * (1.0 + 1e-12);
}

BreakKind KindAt(const PowerPolynomial& n, const PowerPolynomial& d, double s, double gain) {
  if (gain == 0.0) return BreakKind::kBreakAway;  // the branches leave a multiple pole
  const PowerPolynomial n2 = DerivativeOf(DerivativeOf(n));
  const PowerPolynomial d2 = DerivativeOf(DerivativeOf(d));
  const double nv = EvaluatePower(n, s), dv = EvaluatePower(d, s);
  const double n2v = EvaluatePower(n2, s), d2v = EvaluatePower(d2, s);
  // K'' = (D·N'' - D''·N)/N^2 where K' = 0.
  const double curvature = dv * n2v - d2v * nv;
  const double size = std::fabs(dv * n2v) + std::fabs(d2v * nv);
  if (std::fabs(curvature) <= 1e-8 * size) return BreakKind::kMeeting;
  return gain * curvature < 0.0 ? BreakKind::kBreakAway : BreakKind::kBreakIn;
}

void AddBreakPoint(LocusReadouts& r, Cx s, double gain, BreakKind kind) {
  if (r.breakPointCount < kMaxBreakPoints) {
    // + 0.0: a break point at a multiple pole (K = -0 there) or on the axis reads 0, not -0.
    r.breakPoints[r.breakPointCount++] = {{s.real() + 0.0, s.imag() + 0.0}, gain + 0.0, kind};
  }
}

// By real part, then imaginary part; real parts that agree to 1e-9 of the points' size
// count as one (a real point and a pair beside it, each found by its own method, can differ
// in their last digits), so that their order does not hang on rounding.
void SortBreakPoints(LocusReadouts& r) {
  double scale = 1.0;
  for (int i = 0; i < r.breakPointCount; ++i)
    scale = std::max(scale, std::fabs(r.breakPoints[i].point.re));
  auto column = [scale](const BreakPoint& p) { return std::round(p.point.re / scale * 1e9); };
  std::sort(r.breakPoints.begin(), r.breakPoints.begin() + r.breakPointCount,
            [&column](const BreakPoint& a, const BreakPoint& b) {
              const double ca = column(a), cb = column(b);
              return ca != cb ? ca < cb : a.point.im < b.point.im;
            });
}

void FindBreakPoints(const PowerPolynomial& n, const PowerPolynomial& d, int sign, double maxGain,
                     LocusReadouts& r) {
  const PowerPolynomial size = Add(Multiply(Magnitudes(n), Magnitudes(DerivativeOf(d))),
                                   Multiply(Magnitudes(d), Magnitudes(DerivativeOf(n))));
  const PowerPolynomial slopeCondition =
      Trimmed(Add(Multiply(n, DerivativeOf(d)), Multiply(d, DerivativeOf(n)), -1.0), size);
  if (slopeCondition.degree == 0 || !IsFinitePolynomial(size)) return;
  // Real points by bisection (exact and deterministic), complex ones from all the roots.
  const double bound = RootBound(slopeCondition);
  const RealRootList real = RealRootsBetween(slopeCondition, -bound, bound);
  for (int i = 0; i < real.count; ++i) {
    const double s = real.roots[i];
    const double nv = EvaluatePower(n, s);
    if (nv == 0.0) continue;  // a zero of N: K is infinite there
    const double gain = -EvaluatePower(d, s) / nv;
    if (WithinSweep(gain, sign, maxGain)) AddBreakPoint(r, s, gain, KindAt(n, d, s, gain));
  }
  const ComplexRootList all = AllRoots(slopeCondition);
  for (int i = 0; i < all.count; ++i) {
    const Cx s = all.roots[i];
    if (std::fabs(s.imag()) <= 1e-6 * (1.0 + portable::Abs(s))) continue;  // real: found above
    const Cx nv = Evaluate(n, s);
    if (nv == 0.0) continue;
    const Cx gain = portable::Divide(-Evaluate(d, s), nv);
    if (std::fabs(gain.imag()) > kRealGain * portable::Abs(gain)) continue;
    if (WithinSweep(gain.real(), sign, maxGain))
      AddBreakPoint(r, s, gain.real(), BreakKind::kMeeting);
  }
  SortBreakPoints(r);
}

void AddCrossing(LocusReadouts& r, double gain, double pulsation) {
  if (r.crossingCount < kMaxAxisCrossings) r.crossings[r.crossingCount++] = {gain, pulsation};
}

void FindAxisCrossings(const CoeffArray& num, int numDegree, const CoeffArray& den, int denDegree,
                       int sign, double maxGain, LocusReadouts& r) {
  const AxisParts n = SplitOnImaginaryAxis(num, numDegree);
  const AxisParts d = SplitOnImaginaryAxis(den, denDegree);
  // At w = 0: a real root passing through the origin.
  if (n.even.c[0] != 0.0) {
    const double gain = -d.even.c[0] / n.even.c[0];
    if (gain != 0.0 && WithinSweep(gain, sign, maxGain)) AddCrossing(r, gain, 0.0);
  }
  const PowerPolynomial x = PowerX();
  // Im(D·conj N) = w·(O_D·E_N - E_D·O_N); there K = -Re(D·conj N)/|N|^2.
  const PowerPolynomial imaginary = Add(Multiply(d.odd, n.even), Multiply(d.even, n.odd), -1.0);
  const PowerPolynomial real = Add(Multiply(d.even, n.even), Multiply(x, Multiply(d.odd, n.odd)));
  const PowerPolynomial numSquare =
      Add(Multiply(n.even, n.even), Multiply(x, Multiply(n.odd, n.odd)));
  if (!IsFinitePolynomial(Magnitudes(imaginary)) || !IsFinitePolynomial(numSquare)) return;
  const RealRootList roots = RealRootsBetween(imaginary, 0.0, RootBound(imaginary));
  for (int i = 0; i < roots.count; ++i) {
    const double xr = roots.roots[i];
    const double size = EvaluatePower(Magnitudes(numSquare), xr);
    const double square = EvaluatePower(numSquare, xr);
    if (!(square > 1e-20 * size)) continue;  // a zero of N on the axis
    const double gain = -EvaluatePower(real, xr) / square;
    if (gain != 0.0 && WithinSweep(gain, sign, maxGain)) AddCrossing(r, gain, std::sqrt(xr));
  }
  std::sort(r.crossings.begin(), r.crossings.begin() + r.crossingCount,
            [](const AxisCrossing& a, const AxisCrossing& b) {
              // Ties broken by the pulsation and sign, so that both C++ libraries give one order.
              const double ga = std::fabs(a.gain), gb = std::fabs(b.gain);
              return std::tie(ga, a.pulsation, a.gain) < std::tie(gb, b.pulsation, b.gain);
            });
}

}  // namespace

LocusBranches TrackLocusBranches(const LocusTable& re, const LocusTable& im,
                                 const LocusRootCounts& counts) {
  LocusBranches b;
  b.branchCount = std::clamp(counts[0], 0, 7);
  std::array<Cx, 8> last{};
  for (int j = 0; j < b.branchCount; ++j) {
    last[j] = {re[0][j + 1], im[0][j + 1]};
    b.points[0][j] = {last[j].real(), last[j].imag()};
    b.present[0][j] = true;
  }
  for (int k = 1; k <= kLocusSteps; ++k) {
    const int count = std::clamp(counts[k], 0, b.branchCount);
    std::array<Cx, 8> row{};
    for (int j = 0; j < count; ++j) row[j] = {re[k][j + 1], im[k][j + 1]};
    // Root j goes to branch best[j]; with fewer roots than branches the rest are absent.
    const std::array<int, 8> best = LeastMoveAssignment(last, b.branchCount, row, count);
    for (int j = 0; j < count; ++j) {
      last[best[j]] = row[j];
      b.points[k][best[j]] = {row[j].real(), row[j].imag()};
      b.present[k][best[j]] = true;
    }
  }
  return b;
}

LocusReadouts ComputeLocusReadouts(const TransferFunction& plant, int sign, double maxGain) {
  const CoeffArray& num = plant.num;
  const CoeffArray& den = plant.den;
  const int numDegree = plant.numDegree;
  const int denDegree = plant.denDegree;
  LocusReadouts r;
  const PowerPolynomial n = Powers(num, numDegree);
  const PowerPolynomial d = Powers(den, denDegree);
  r.asymptoteCount = std::max(denDegree - numDegree, 0);
  if (r.asymptoteCount == 0) {
    r.centroid = Readout::None();
  } else {
    // (Σ poles - Σ zeros)/(m - n) from the second coefficients: no roots needed.
    const double poleSum = denDegree >= 1 ? -den[1] / den[0] : 0.0;
    const double zeroSum = numDegree >= 1 ? -num[1] / num[0] : 0.0;
    r.centroid = Readout::Of((poleSum - zeroSum) / r.asymptoteCount + 0.0);  // never -0
    for (int k = 0; k < r.asymptoteCount; ++k) {
      const double odd = sign > 0 ? 2.0 * k + 1.0 : 2.0 * k;
      r.asymptoteAngles[k] = 180.0 * odd / r.asymptoteCount;
    }
  }
  FindBreakPoints(n, d, sign, maxGain, r);
  FindAxisCrossings(num, numDegree, den, denDegree, sign, maxGain, r);
  return r;
}

}  // namespace talpore
