// Merges a cluster of poles into one real pole p of multiplicity m when D^(j)(p) ≈ 0, j < m.
#include "time/pole_clusters.h"

#include <algorithm>
#include <cmath>

#include "time/multiple_pole.h"

namespace talpore {

namespace {

constexpr double kClusterRadius = 0.05;  // relative to the pole's size
// Rounding allowance of the Taylor coefficients, in units of eps times their scale.
constexpr double kRoundingAllowance = 1e3;
constexpr double kEpsilon = 2.220446049250313e-16;

double Size(Complex z) { return std::hypot(z.re, z.im); }

ComplexPoly AbsoluteCoefficients(const ComplexPoly& p) {
  ComplexPoly a = p;
  for (int i = 0; i <= p.degree; ++i) a.coef[i] = {Size(p.coef[i]), 0.0};
  return a;
}

template <typename List, typename Counts>
void RemoveEntry(List& list, Counts& counts, int& count, int index) {
  for (int k = index; k < count; ++k) {
    list[k] = list[k + 1];
    counts[k] = counts[k + 1];
  }
  --count;
}

struct Cluster {
  int multiplicity = 0;
  double weightedSum = 0.0;
  std::array<bool, kMaxOutputPoles + 1> real{}, pair{};
};

Cluster ClusterAround(const OutputTransform& m, double x) {
  const double radius = kClusterRadius * std::fabs(x);
  Cluster c;
  for (int j = 1; j <= m.realPoleCount; ++j) {
    if (std::fabs(m.realPoles[j].re - x) <= radius) {
      c.real[j] = true;
      c.multiplicity += m.realMultiplicity[j];
      c.weightedSum += m.realMultiplicity[j] * m.realPoles[j].re;
    }
  }
  for (int k = 1; k <= m.complexPoleCount; ++k) {
    if (std::hypot(m.complexPoles[k].re - x, m.complexPoles[k].im) <= radius) {
      c.pair[k] = true;
      c.multiplicity += 2 * m.complexMultiplicity[k];
      c.weightedSum += 2 * m.complexMultiplicity[k] * m.complexPoles[k].re;
    }
  }
  return c;
}

}  // namespace

bool IsMultipleRoot(const ComplexPoly& den, Complex z, int multiplicity) {
  if (multiplicity > den.degree) return false;
  ComplexPoly derivative = den;
  ComplexPoly absolute = AbsoluteCoefficients(den);
  const Complex size{Size(z), 0.0};
  double factorial = 1.0;
  for (int j = 0; j < multiplicity; ++j) {
    if (j > 0) {
      derivative = PolyDerivative(derivative);
      absolute = PolyDerivative(absolute);
      factorial *= j;
    }
    const double value = Size(PolyEvaluate(derivative, z)) / factorial;
    const double scale = Size(PolyEvaluate(absolute, size)) / factorial;
    if (!std::isfinite(value) || value > kRoundingAllowance * kEpsilon * scale) return false;
  }
  return true;
}

namespace {

// Replaces the members of the cluster around x by one real pole when they are one
// multiple root; returns the index of that pole, or 0.
int MergeClusterAround(OutputTransform& m, double x, int ownMultiplicity) {
  const Cluster c = ClusterAround(m, x);
  if (c.multiplicity <= ownMultiplicity) return 0;
  const Complex centre{c.weightedSum / c.multiplicity, 0.0};
  const Complex z = RefineMultiplePole(m.outDen, centre, c.multiplicity);
  if (!IsMultipleRoot(m.outDen, z, c.multiplicity)) return 0;
  int kept = 0;
  for (int j = m.realPoleCount; j >= 1; --j) {
    if (c.real[j]) RemoveEntry(m.realPoles, m.realMultiplicity, m.realPoleCount, j);
  }
  for (int k = m.complexPoleCount; k >= 1; --k) {
    if (c.pair[k]) RemoveEntry(m.complexPoles, m.complexMultiplicity, m.complexPoleCount, k);
  }
  kept = ++m.realPoleCount;
  m.realPoles[kept] = {z.re, 0.0};
  m.realMultiplicity[kept] = c.multiplicity;
  return kept;
}

}  // namespace

void MergeRealPoleClusters(OutputTransform& m) {
  // Seeds: every real pole, then every pair close enough to the real axis to be part of
  // a real cluster (an even number of copies may come out without a real one).
  for (int i = 1; i <= m.realPoleCount; ++i) {
    if (m.realPoles[i].re == 0.0) continue;  // the origin is exact already
    if (MergeClusterAround(m, m.realPoles[i].re, m.realMultiplicity[i]) != 0) i = 0;
  }
  for (int k = 1; k <= m.complexPoleCount; ++k) {
    const Complex p = m.complexPoles[k];
    if (std::fabs(p.im) > kClusterRadius * std::fabs(p.re)) continue;
    if (MergeClusterAround(m, p.re, 0) != 0) k = 0;
  }
}

}  // namespace talpore
