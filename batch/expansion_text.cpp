/*
 * Writes the partial fractions of an output transform, and their inverse transforms, as lines of
 * text. ExpansionTerms walks the direct term, the real poles and the complex pairs, and RealTerm
 * and PairTerm build one entry for each coefficient, holding both the numbers and the two
 * formulas. The small helpers fold signs and leave out factors equal to 1, so the pieces can
 * simply be joined.
 */
#include "batch/expansion_text.h"

#include <cmath>
#include <string>

#include "batch/number_text.h"
#include "time/evaluation.h"

namespace talpore {
namespace {

std::string Num(Real x) { return ShortestText(x); }

// " + x" or " - |x|", so that a formula never reads "+ -".
std::string Plus(Real x) { return (x < 0 ? " - " : " + ") + Num(std::fabs(x)); }

// "(s - p)^n" with the sign folded in; s^n at the origin.
std::string RealFactor(Real p, int power) {
  // The root is negated before its sign is folded in: a pole at -2 gives "(s + 2)", and one at 3
  // gives "(s - 3)".
  const std::string base = p == 0 ? "s" : "(s" + Plus(-p) + ")";
  return power == 1 ? base : base + "^" + std::to_string(power);
}

// t^q/q!, empty for q = 0.
std::string TimePower(int q) {
  if (q == 0) return "";
  // The leading asterisk is there because a coefficient always comes before this text.
  const std::string t = q == 1 ? "*t" : "*t^" + std::to_string(q);
  return q == 1 ? t : t + "/" + std::to_string(q) + "!";
}

ExpansionTerm RealTerm(Real pole, int power, Real c) {
  ExpansionTerm term;
  term.kind = ExpansionTerm::Kind::kRealPole;
  term.pole = {pole, 0};
  term.power = power;
  term.coefficient = {c, 0};
  term.fraction = Num(c) + "/" + RealFactor(pole, power);
  // A pole of power n gives t^(n-1)/(n-1)!, so 3/(s + 2)^2 becomes 3*t*exp(-2*t). At the origin
  // the exponential is 1 and is left out.
  term.antitransform = Num(c) + TimePower(power - 1);
  if (pole != 0) term.antitransform += "*exp(" + Num(pole) + "*t)";
  return term;
}

// The pair p = σ - jω (ω > 0) with coefficient a + jb, and its conjugate with a - jb:
// (2a·s + 2(bω - aσ))/(s² - 2σ·s + σ² + ω²)^n, and in time M·t^q/q!·e^(σt)·sin(ωt + φ).
ExpansionTerm PairTerm(Complex pole, int power, Complex c) {
  // The stored pole is the one below the real axis. With pole -1 - 2j, power 1 and coefficient 1 +
  // 3j, omega is 2 and the fraction is (2*s + 14)/(s^2 + 2*s + 5).
  const Real sigma = pole.re, omega = -pole.im;
  ExpansionTerm term;
  term.kind = ExpansionTerm::Kind::kComplexPair;
  term.pole = pole;
  term.power = power;
  term.coefficient = c;
  const std::string square =
      "(s^2" + Plus(-2 * sigma) + "*s" + Plus(sigma * sigma + omega * omega) + ")";
  term.fraction = "(" + Num(2 * c.re) + "*s" + Plus(2 * (c.im * omega - c.re * sigma)) + ")/" +
                  (power == 1 ? square : square + "^" + std::to_string(power));
  const SineForm form = PairSineForm(c);
  term.antitransform = Num(form.amplitude) + TimePower(power - 1);
  if (sigma != 0) term.antitransform += "*exp(" + Num(sigma) + "*t)";
  term.antitransform += "*sin(" + Num(omega) + "*t" + Plus(form.phase) + ")";
  return term;
}

}  // namespace

std::string_view InputOptionName(int kind) {
  // Any kind other than 1 or 2 is named "sine".
  return kind == 1 ? "impulse" : kind == 2 ? "step" : "sine";
}

std::vector<ExpansionTerm> ExpansionTerms(const OutputTransform& t) {
  std::vector<ExpansionTerm> terms;
  if (t.directTerm != 0) {
    ExpansionTerm direct;
    direct.kind = ExpansionTerm::Kind::kDirect;
    direct.power = 0;
    direct.coefficient = {t.directTerm, 0};
    direct.fraction = Num(t.directTerm);
    direct.antitransform = Num(t.directTerm) + "*delta(t)";
    terms.push_back(direct);
  }
  for (int i = 1; i <= t.realPoleCount; ++i) {
    // The first residue belongs to the highest power: for multiplicity 3, k = 1, 2, 3 gives powers
    // 3, 2, 1. Poles and residues count from 1.
    const int m = t.realMultiplicity[i];
    for (int k = 1; k <= m; ++k)
      terms.push_back(RealTerm(t.realPoles[i].re, m - k + 1, t.realResidues[i][k]));
  }
  for (int i = 1; i <= t.complexPoleCount; ++i) {
    const int m = t.complexMultiplicity[i];
    for (int k = 1; k <= m; ++k)
      terms.push_back(PairTerm(t.complexPoles[i], m - k + 1, t.complexResidues[i][k]));
  }
  return terms;
}

}  // namespace talpore
