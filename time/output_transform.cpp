// Y(s) = outNum(s)/outDen(s) = G(s)·U(s), its poles grouped with their multiplicities.
#include "time/output_transform.h"

#include <algorithm>
#include <cmath>

#include "model/derive.h"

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
  if (a.re == b.re && a.im == b.im) return true;
  const double size = std::max(std::hypot(a.re, a.im), std::hypot(b.re, b.im));
  return std::hypot(a.re - b.re, a.im - b.im) <= kPairSnapTolerance * size;
}

bool Identical(Complex a, Complex b) { return a.re == b.re && a.im == b.im; }

// |D(z)| against the same sum taken with absolute values: rounding-sized at a root.
double RelativeResidual(const ComplexPoly& den, Complex z) {
  double scale = 0.0, power = 1.0;
  const double size = std::hypot(z.re, z.im);
  for (int k = den.degree; k >= 0; --k, power *= size) {
    scale += std::hypot(den.coef[k].re, den.coef[k].im) * power;
  }
  const Complex value = PolyEvaluate(den, z);
  return scale > 0.0 ? std::hypot(value.re, value.im) / scale : 0.0;
}

// The sinusoid's pair is exact. A system pair near it but distinct (a pulsation just off
// a resonance), alone in its neighbourhood and a root of outDen to rounding, keeps its own
// terms: that expansion is right at any duration, while merging the two would turn the
// beat into a growing oscillation over long durations. Returns that pair, or 0.
Complex LoneAccuratePairNearTheInput(const OutputTransform& model) {
  constexpr double kRootResidual = 16 * 2.220446049250313e-16;
  const int last = model.complexPoleCount;
  if (model.inputKind != 3 || last < 2) return {0.0, 0.0};
  const Complex input = model.complexPoles[last];
  Complex found{0.0, 0.0};
  int near = 0;
  for (int i = 1; i < last; ++i) {
    const Complex p = model.complexPoles[i];
    if (!PairsCoincide(p, input)) continue;
    if (Identical(p, input)) return {0.0, 0.0};
    found = p;
    ++near;
  }
  if (near != 1 || RelativeResidual(model.outDen, found) > kRootResidual) return {0.0, 0.0};
  for (int i = 1; i < last; ++i) {
    const Complex p = model.complexPoles[i];
    if (!Identical(p, found) && PairsCoincide(p, found)) return {0.0, 0.0};
  }
  return found;
}

// Keeps the first of each group of coinciding poles and counts the others into it.
// With average set, the survivor becomes the mean of its group: the copies of a multiple
// root scatter around it, and their mean is far closer to it than any one copy.
template <typename Same>
void GroupPoles(std::array<Complex, kMaxOutputPoles + 1>& poles, int& count,
                std::array<int, kMaxOutputPoles + 1>& multiplicity, Same same, bool average) {
  multiplicity.fill(0);
  for (int i = 1; i <= std::max(count, 1); ++i) {
    multiplicity[i] = 1;
    Complex sum = poles[i];
    int j = i + 1;
    while (j <= count) {
      if (same(poles[i], poles[j])) {
        ++multiplicity[i];
        sum = {sum.re + poles[j].re, sum.im + poles[j].im};
        std::copy(poles.begin() + j + 1, poles.begin() + count + 1, poles.begin() + j);
        --count;
      } else {
        ++j;
      }
    }
    if (average && multiplicity[i] > 1) {
      poles[i] = {sum.re / multiplicity[i], sum.im / multiplicity[i]};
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
  GroupPoles(
      model.realPoles, model.realPoleCount, model.realMultiplicity,
      [](Complex a, Complex b) { return a.re == b.re; }, false);
}

void GroupComplexPoles(OutputTransform& model) {
  const Complex apart = LoneAccuratePairNearTheInput(model);
  const Complex input = model.complexPoles[model.complexPoleCount];
  const bool keepApart = apart.im != 0.0;
  GroupPoles(
      model.complexPoles, model.complexPoleCount, model.complexMultiplicity,
      [&](Complex a, Complex b) {
        if (keepApart && ((Identical(a, apart) && Identical(b, input)) ||
                          (Identical(a, input) && Identical(b, apart)))) {
          return false;
        }
        return PairsCoincide(a, b);
      },
      true);
}

}  // namespace talpore
