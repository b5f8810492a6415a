// y(t) = Σ c·t^q/q!·e^(p·t) and its slope, from the expanded output transform.
#include "time/step_metrics.h"

#include <algorithm>
#include <cmath>
#include <complex>
#include <limits>
#include <numbers>

#include "numeric/portable_math.h"
#include "numeric/roots.h"
#include "time/closed_form_terms.h"
#include "time/time_response.h"

namespace talpore {

namespace {

using namespace closed_form;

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
  const Cx v = PolynomialPart(term, t, slope) * portable::Exp(p * t);
  return IsPair(term) ? 2.0 * v.real() : v.real();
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

}  // namespace talpore
