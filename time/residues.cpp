// Y(s) = K + Σ c_k/(s - p)^(m-k+1), c_k = (1/(k-1)!)·d^(k-1)/ds^(k-1)[(s - p)^m·Y(s)] at p.
#include "time/residues.h"

#include <algorithm>
#include <cmath>

#include "numeric/complex.h"
#include "time/cleaned_denominator.h"
#include "time/output_transform.h"
#include "time/pole_clusters.h"

namespace talpore {

namespace {

// Expands Y(s) into the partial-fraction coefficients kept in the model. ComputeResidues prepares
// the transform in place, then takes each pole either through the group path or through
// PoleCoefficients, which divides the pole out of the denominator and reads each order from
// TaylorCoefficient. The preparation must come first, since the loops use its pole rows and
// multiplicities. A failure shows only in residuesValid.
bool IsFinite(Complex c) { return std::isfinite(c.re) && std::isfinite(c.im); }

// The first four orders by the classic quotient-rule formulas, higher ones by the
// general recurrence; both give the same Taylor coefficients.
Complex TaylorCoefficient(const ComplexPoly& num, const ComplexPoly& reduced, Complex pole,
                          int order) {
  switch (order) {
    case 0:
      return ComplexDiv(PolyEvaluate(num, pole), PolyEvaluate(reduced, pole));
    case 1:
      return RatioTaylor1(num, reduced, pole);
    case 2:
      return RatioTaylor2(num, reduced, pole);
    case 3:
      return RatioTaylor3(num, reduced, pole);
    default:
      return RatioTaylorCoefficient(num, reduced, pole, order);
  }
}

}  // namespace

bool PoleCoefficients(const ComplexPoly& num, const ComplexPoly& den, Complex pole,
                      int multiplicity, std::array<Complex, kMaxOutputPoles + 1>& coefficients) {
  if (multiplicity < 1 || multiplicity > den.degree || multiplicity > kMaxOutputPoles) return false;
  ComplexPoly reduced = den;
  // Were a factor of the pole left in, reduced would vanish there and order 0 would divide by
  // zero. For 1/(s²(s + 1)) at 0 with multiplicity 2, reduced is s + 1, giving entries 1 (for
  // 1/s²) and -1 (for 1/s).
  for (int i = 0; i < multiplicity; ++i) reduced = PolyDeflate(reduced, pole);
  bool finite = true;
  for (int k = 1; k <= multiplicity; ++k) {
    coefficients[k] = TaylorCoefficient(num, reduced, pole, k - 1);
    finite = finite && IsFinite(coefficients[k]);
  }
  return finite;
}

void ComputeResidues(OutputTransform& model) {
  RestoreOutputTransform(model);
  ApplyInputSignal(model);
  // A non-finite direct term alone invalidates the result, though the coefficients are still
  // computed.
  bool valid = std::isfinite(model.directTerm);
  std::array<Complex, kMaxOutputPoles + 1> coefficients{};
  GroupRealPoles(model);
  GroupComplexPoles(model);
  RebuildCleanedDenominator(model);
  const PoleGroups groups = FindPoleGroups(model);
  for (int i = 1; i <= model.realPoleCount; ++i) {
    const int m = model.realMultiplicity[i];
    // The call stands left of && so that it runs, and refills the shared array, even after an
    // earlier pole failed.
    valid = (groups.realGrouped[i]
                 ? GroupedPoleCoefficients(model, groups, i, 0, coefficients)
                 : PoleCoefficients(model.outNum, model.outDen, model.realPoles[i], m,
                                    coefficients)) &&
            valid;
    // A real pole of a real polynomial has a real coefficient.
    for (int k = 1; k <= m; ++k) model.realResidues[i][k] = coefficients[k].re;
  }
  for (int i = 1; i <= model.complexPoleCount; ++i) {
    const int m = model.complexMultiplicity[i];
    valid = (groups.complexGrouped[i]
                 ? GroupedPoleCoefficients(model, groups, 0, i, coefficients)
                 : PoleCoefficients(model.outNum, model.outDen, model.complexPoles[i], m,
                                    coefficients)) &&
            valid;
    // Kept complex, unlike the real rows: the pair's other member has the conjugate coefficients
    // and needs no row.
    for (int k = 1; k <= m; ++k) model.complexResidues[i][k] = coefficients[k];
  }
  model.residuesValid = valid;
}

}  // namespace talpore
