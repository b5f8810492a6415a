// Y(s) = outNum(s)/outDen(s) = G(s)·U(s), its poles grouped with their multiplicities.
#include "time/output_transform.h"

#include <algorithm>
#include <cmath>

#include "model/derive.h"
#include "numeric/multiple_root.h"
#include "numeric/portable_math.h"

namespace talpore {

namespace {

constexpr int kHighestIndex = 10;

ComplexPoly RealPart(const CoeffArray& coefficients, int degree) {
  ComplexPoly p;
  p.degree = degree;
  for (int i = 0; i <= kHighestIndex; ++i) p.coef[i] = {coefficients[i], 0.0};
  return p;
}

void AppendPole(std::array<Complex, kMaxOutputPoles + 1>& list, int& count, Complex pole) {
  if (count < kMaxOutputPoles) list[++count] = pole;
}

bool PairsCoincide(Complex a, Complex b) {
  const double size = std::max(portable::Hypot(a.re, a.im), portable::Hypot(b.re, b.im));
  return portable::Hypot(a.re - b.re, a.im - b.im) <= kPairSnapTolerance * size;
}

bool Identical(Complex a, Complex b) { return a.re == b.re && a.im == b.im; }

// The sinusoid's pair is exact; the system's own pairs come from the root finder, whose
// copies of a repeated pair are already identical. A system pair that is the input's
// pair to working precision (a resonance) takes the input's value, so that the two are
// grouped as one repeated pair: that is the case when the input's value is a root of
// outDen of their joint multiplicity. A pair near the input but distinct (a pulsation
// just off a resonance) keeps its own value and its own terms: that expansion is right
// at any duration, while merging the two would turn the slow beat into a growing
// oscillation over long durations.
void SnapSystemPairsToTheInput(OutputTransform& model) {
  const int last = model.complexPoleCount;
  if (model.inputKind != 3 || last < 2) return;
  const Complex input = model.complexPoles[last];
  for (int i = 1; i < last; ++i) {
    const Complex p = model.complexPoles[i];
    if (Identical(p, input) || !PairsCoincide(p, input)) continue;
    int copies = 0;
    for (int j = 1; j < last; ++j) copies += Identical(model.complexPoles[j], p) ? 1 : 0;
    if (!IsMultipleRoot(model.outDen, input, copies + 1)) continue;
    for (int j = 1; j < last; ++j) {
      if (Identical(model.complexPoles[j], p)) model.complexPoles[j] = input;
    }
  }
}

// Keeps the first of each group of equal poles and counts the others into it.
template <typename Same>
void GroupPoles(std::array<Complex, kMaxOutputPoles + 1>& poles, int& count,
                std::array<int, kMaxOutputPoles + 1>& multiplicity, Same same) {
  multiplicity.fill(0);
  for (int i = 1; i <= std::max(count, 1); ++i) {
    multiplicity[i] = 1;
    int j = i + 1;
    while (j <= count) {
      if (same(poles[i], poles[j])) {
        ++multiplicity[i];
        std::copy(poles.begin() + j + 1, poles.begin() + count + 1, poles.begin() + j);
        --count;
      } else {
        ++j;
      }
    }
  }
}

}  // namespace

void CaptureOutputTransform(SystemModel& model) {
  CaptureOutputTransform(model, WorkingFunction(model), model.poles);
}

void CaptureOutputTransform(OutputTransform& model, const TransferFunction& working,
                            const RootSet& poles) {
  model.outNum = model.savedNum = RealPart(working.num, working.numDegree);
  model.outDen = model.savedDen = RealPart(working.den, working.denDegree);
  const int degree = std::clamp(working.denDegree, 0, 7);
  model.realPoleCount = 0;
  for (int i = 1; i <= degree; ++i) {
    if (poles.im[i] == 0.0) {
      AppendPole(model.realPoles, model.realPoleCount, {poles.re[i], 0.0});
    }
  }
  // A pair takes two neighbouring entries, positive imaginary part first: keep the second.
  model.complexPoleCount = 0;
  for (int i = 1; i <= degree; ++i) {
    if (poles.im[i] != 0.0 && i < degree) {
      ++i;
      AppendPole(model.complexPoles, model.complexPoleCount, {poles.re[i], poles.im[i]});
    }
  }
  model.savedRealPoles = model.realPoles;
  model.savedComplexPoles = model.complexPoles;
  model.savedRealPoleCount = model.realPoleCount;
  model.savedComplexPoleCount = model.complexPoleCount;
}

void RestoreOutputTransform(OutputTransform& model) {
  model.outNum.degree = model.savedNum.degree;
  model.outDen.degree = model.savedDen.degree;
  for (int i = 0; i <= model.outNum.degree; ++i)
    model.outNum.coef[i] = {model.savedNum.coef[i].re, 0.0};
  for (int i = 0; i <= model.outDen.degree; ++i)
    model.outDen.coef[i] = {model.savedDen.coef[i].re, 0.0};
  model.realPoleCount = model.savedRealPoleCount;
  model.realPoles = model.savedRealPoles;
  model.complexPoleCount = model.savedComplexPoleCount;
  model.complexPoles = model.savedComplexPoles;
}

namespace {

void ApplyImpulse(OutputTransform& model) {
  ComplexPoly& num = model.outNum;
  const ComplexPoly& den = model.outDen;
  if (num.degree != den.degree || num.degree < 1) return;
  // Y = K + (outNum - K·outDen)/outDen: the remainder's leading term cancels.
  const double k = num.coef[0].re / den.coef[0].re;
  model.directTerm = k;
  num.degree -= 1;
  for (int i = 0; i <= num.degree; ++i)
    num.coef[i].re = num.coef[i + 1].re - k * den.coef[i + 1].re;
}

void ApplyStep(OutputTransform& model) {
  for (int i = 0; i <= model.outNum.degree; ++i) model.outNum.coef[i].re *= model.stepAmplitude;
  model.outDen.degree += 1;
  model.outDen.coef[model.outDen.degree] = {0.0, 0.0};
  AppendPole(model.realPoles, model.realPoleCount, {0.0, 0.0});
}

void ApplySinusoid(OutputTransform& model) {
  const double a = model.sineAmplitude;
  const double w = model.sinePulsation;
  for (int i = 0; i <= model.outNum.degree; ++i)
    model.outNum.coef[i].re = (model.outNum.coef[i].re * a) * w;
  ComplexPoly& den = model.outDen;
  std::array<double, 11> scaled{};
  for (int i = 0; i <= den.degree; ++i) scaled[i] = (den.coef[i].re * w) * w;
  den.coef[den.degree + 1] = {0.0, 0.0};
  den.coef[den.degree + 2] = {0.0, 0.0};
  den.degree += 2;
  for (int i = 2; i <= den.degree; ++i) den.coef[i].re += scaled[i - 2];
  AppendPole(model.complexPoles, model.complexPoleCount, {0.0, -w});
}

}  // namespace

void ApplyInputSignal(OutputTransform& model) {
  model.directTerm = 0.0;
  // The captured denominator has degree 7 at most, so the input's poles always fit.
  switch (model.inputKind) {
    case 1:
      ApplyImpulse(model);
      break;
    case 2:
      ApplyStep(model);
      break;
    case 3:
      ApplySinusoid(model);
      break;
  }
}

void GroupRealPoles(OutputTransform& model) {
  GroupPoles(model.realPoles, model.realPoleCount, model.realMultiplicity,
             [](Complex a, Complex b) { return a.re == b.re; });
}

void GroupComplexPoles(OutputTransform& model) {
  SnapSystemPairsToTheInput(model);
  GroupPoles(model.complexPoles, model.complexPoleCount, model.complexMultiplicity, Identical);
}

}  // namespace talpore
