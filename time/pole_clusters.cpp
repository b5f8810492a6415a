// y_group(t) = (F·e^(z·t))[z_1..z_k], F(z) = outNum(z)/(lead·Π over the other poles (z − q)).
#include "time/pole_clusters.h"

#include <algorithm>
#include <cmath>

#include "numeric/divided_differences.h"
#include "numeric/portable_math.h"
#include "time/evaluation.h"

namespace talpore {

namespace {

// Bounds on Re(z)·t within which a group is evaluated by divided differences; outside them its
// terms are summed one by one.
constexpr double kLowestExponent = -80.0;
constexpr double kHighestExponent = 30.0;
// Bound on one group's contribution, low enough that the sum over the few possible groups stays
// finite.
constexpr double kLargestTerm = 1e300;

using Node = PoleGroups::Node;

// The distance is relative to the larger modulus. A pole at the origin lies at exactly that
// modulus from any other, so it can be grouped only if the threshold exceeds 1.
bool Near(Complex a, Complex b) {
  const double size = std::max(portable::Hypot(a.re, a.im), portable::Hypot(b.re, b.im));
  return portable::Hypot(a.re - b.re, a.im - b.im) < kGroupedPoleDistance * size;
}

// Needs the poles already merged with their multiplicities. Both members of a pair become nodes,
// since the products run over all roots of the denominator, but only the one held in the table is
// marked as stored. Table indices start at 1, so 0 means that the node is not of that kind.
void AddNodes(const OutputTransform& model, PoleGroups& g) {
  for (int i = 1; i <= model.realPoleCount; ++i) {
    g.nodes[g.nodeCount++] = Node{model.realPoles[i], model.realMultiplicity[i], i, 0, false, 0};
  }
  for (int i = 1; i <= model.complexPoleCount; ++i) {
    const Complex p = model.complexPoles[i];
    const int m = model.complexMultiplicity[i];
    g.nodes[g.nodeCount++] = Node{p, m, 0, i, true, 0};
    g.nodes[g.nodeCount++] = Node{{p.re, -p.im}, m, 0, i, false, 0};
  }
}

// Single linkage: a node joins the group of every node near it.
void LinkNodes(PoleGroups& g) {
  std::array<int, 2 * kMaxOutputPoles> label{};
  for (int i = 0; i < g.nodeCount; ++i) label[i] = i;
  // Repeats until no near pair has different labels. Labels only decrease, so this ends, and a
  // chain is joined whole: if a is near b and b near c, all three share a group even when a and c
  // are far apart.
  for (bool changed = true; changed;) {
    changed = false;
    for (int i = 0; i < g.nodeCount; ++i) {
      for (int j = i + 1; j < g.nodeCount; ++j) {
        if (label[i] != label[j] && Near(g.nodes[i].value, g.nodes[j].value)) {
          const int low = std::min(label[i], label[j]);
          label[i] = label[j] = low;
          changed = true;
        }
      }
    }
  }
  for (int i = 0; i < g.nodeCount; ++i) {
    int members = 0;
    for (int j = 0; j < g.nodeCount; ++j) members += label[j] == label[i] ? 1 : 0;
    // A node on its own keeps group 0, the mark for ungrouped; real groups are numbered from 1.
    if (members < 2) continue;
    // The final label is the lowest node index in the group, so that node is visited first,
    // receives the number and passes it to the others.
    if (g.nodes[label[i]].group == 0) g.nodes[label[i]].group = ++g.groupCount;
    g.nodes[i].group = g.nodes[label[i]].group;
  }
}

bool InRange(const PoleGroups& g, int group, double t) {
  for (int i = 0; i < g.nodeCount; ++i) {
    if (g.nodes[i].group != group) continue;
    const double x = g.nodes[i].value.re * t;
    // Written as a negated test so that a NaN product also counts as out of range. A pole at -2
    // leaves the range at t = 50, where the product is -100.
    if (!(x >= kLowestExponent && x <= kHighestExponent)) return false;
  }
  return true;
}

// The group's terms, as the model's tables give them: a pair is summed once, with its
// stored member.
double TermsOf(const OutputTransform& model, const PoleGroups& g, int group, double t) {
  double y = 0.0;
  for (int n = 0; n < g.nodeCount; ++n) {
    const Node& node = g.nodes[n];
    if (node.group != group) continue;
    const int m = node.multiplicity;
    if (node.realIndex != 0) {
      for (int k = 1; k <= m; ++k)
        y += RealPoleTerm(t, model.realResidues[node.realIndex][k], m - k + 1, node.value.re);
    } else if (node.storedMember) {
      for (int k = 1; k <= m; ++k) {
        const SineForm form = PairSineForm(model.complexResidues[node.complexIndex][k]);
        y += ComplexPairTerm(t, form.amplitude, node.value.re, -node.value.im, form.phase,
                             m - k + 1);
      }
    }
  }
  return y;
}

// Row j: F[z_0..z_j] of F = outNum/(lead·Π over the nodes outside `inside` (z − q)).
template <typename Inside>
DividedRow RemainingFactorDifferences(const OutputTransform& model, const PoleGroups& g,
                                      const DividedPoints& z, int count, Inside inside) {
  // Coefficients run from the highest power down, as in the model's polynomials.
  std::array<double, 11> num{};
  for (int i = 0; i <= model.outNum.degree; ++i) num[i] = model.outNum.coef[i].re;
  DividedRow f = PolynomialDividedDifferences(num.data(), model.outNum.degree, z, count);
  for (int n = 0; n < g.nodeCount; ++n) {
    if (inside(n)) continue;
    const DividedComplex q{g.nodes[n].value.re, g.nodes[n].value.im};
    // A pole outside is divided out once for each unit of its multiplicity.
    for (int k = 0; k < g.nodes[n].multiplicity; ++k) DivideByLinearFactor(f, z, count, q);
  }
  // The linear factors are monic, so the denominator's leading coefficient has to be divided out
  // separately.
  for (int j = 0; j < count; ++j) f[j] /= model.outDen.coef[0].re;
  return f;
}

double DividedDifferenceOf(const OutputTransform& model, const PoleGroups& g, int group, double t) {
  DividedPoints z{};
  int count = 0;
  for (int n = 0; n < g.nodeCount; ++n) {
    if (g.nodes[n].group != group) continue;
    // A pole of multiplicity m is entered m times in a row; the repeated points bring in the
    // derivatives that a multiple pole needs.
    for (int k = 0; k < g.nodes[n].multiplicity && count < kMostDividedPoints; ++k)
      z[count++] = {g.nodes[n].value.re, g.nodes[n].value.im};
  }
  const DividedRow f = RemainingFactorDifferences(model, g, z, count,
                                                  [&](int n) { return g.nodes[n].group == group; });
  const DividedTable e = ExponentialDividedDifferences(z, count, t);
  // Leibniz's rule: (F·E)[z_0..z_(k−1)] = Σ_j F[z_0..z_j]·E[z_j..z_(k−1)].
  DividedComplex sum = 0.0;
  // With two points this is F[z_0]·E[z_0, z_1] + F[z_0, z_1]·E[z_1].
  for (int j = 0; j < count; ++j) sum += f[j] * e[j][count - 1];
  // For a group that mirrors another, each gives half of the real response and their imaginary
  // parts cancel, so the real part is enough.
  return sum.real();
}

}  // namespace

PoleGroups FindPoleGroups(const OutputTransform& model) {
  PoleGroups g;
  AddNodes(model, g);
  LinkNodes(g);
  for (int n = 0; n < g.nodeCount; ++n) {
    if (g.nodes[n].group == 0) continue;
    // Flags go by table index, so either member of a pair marks the whole pair as grouped.
    if (g.nodes[n].realIndex != 0) g.realGrouped[g.nodes[n].realIndex] = true;
    if (g.nodes[n].complexIndex != 0) g.complexGrouped[g.nodes[n].complexIndex] = true;
  }
  return g;
}

// Finds one pole's own partial-fraction coefficients, with every other pole, those of its group
// included, left in F. Differences over one repeated point are Taylor coefficients: for a double
// pole z, coefficients[1] is F(z), for the squared term, and coefficients[2] is F'(z). Give one
// index and leave the other 0.
bool GroupedPoleCoefficients(const OutputTransform& model, const PoleGroups& groups,
                             int realIndex, int complexIndex,
                             std::array<Complex, kMaxOutputPoles + 1>& coefficients) {
  int self = -1;
  for (int n = 0; n < groups.nodeCount; ++n) {
    const Node& node = groups.nodes[n];
    if ((realIndex != 0 && node.realIndex == realIndex) ||
        (complexIndex != 0 && node.complexIndex == complexIndex && node.storedMember)) {
      self = n;
    }
  }
  // No such pole: the coefficients are left untouched.
  if (self < 0) return false;
  const Node& node = groups.nodes[self];
  DividedPoints z{};
  const int m = std::min(node.multiplicity, kMostDividedPoints);
  for (int k = 0; k < m; ++k) z[k] = {node.value.re, node.value.im};
  const DividedRow f = RemainingFactorDifferences(model, groups, z, m,
                                                  [&](int n) { return n == self; });
  bool finite = true;
  // Values are stored even when one is not finite, so the result must be checked before they are
  // used.
  for (int k = 1; k <= m; ++k) {
    coefficients[k] = {f[k - 1].real(), f[k - 1].imag()};
    finite = finite && std::isfinite(coefficients[k].re) && std::isfinite(coefficients[k].im);
  }
  return finite;
}

double GroupedOutputAt(const OutputTransform& model, const PoleGroups& groups, double t) {
  double y = 0.0;
  for (int group = 1; group <= groups.groupCount; ++group) {
    const double part = InRange(groups, group, t) ? DividedDifferenceOf(model, groups, group, t)
                                                  : TermsOf(model, groups, group, t);
    // A NaN part counts as 0, so one failed group does not spoil the others.
    y += std::isnan(part) ? 0.0 : std::clamp(part, -kLargestTerm, kLargestTerm);
  }
  return y;
}

}  // namespace talpore
