#pragma once
// Partial-fraction coefficients of the output transform, for poles of any multiplicity.
#include "model/system_model.h"

namespace talpore {

// The m coefficients of the pole p of multiplicity m of num/den: entry k (1..m) belongs
// to 1/(s - p)^(m - k + 1). Entry k is the Taylor coefficient of order k - 1, at p, of
// num over den with p divided out m times. Returns false when one is not finite.
bool PoleCoefficients(const ComplexPoly& num, const ComplexPoly& den, Complex pole,
                      int multiplicity, std::array<Complex, kMaxOutputPoles + 1>& coefficients);

// Applies the input to the captured function, groups the poles and fills realResidues
// and complexResidues; residuesValid is false when a division by zero or an overflow
// left a coefficient that is not a finite number.
void ComputeResidues(OutputTransform& model);

}  // namespace talpore
