#pragma once
// Multiple real poles that the root finder returned as a cluster, merged back into one.
#include "model/system_model.h"

namespace talpore {

// True when D has a root of this multiplicity at z to working precision: its Taylor
// coefficients of order 0..m-1 at z are rounding-sized against the same sums taken
// with absolute values.
bool IsMultipleRoot(const ComplexPoly& den, Complex z, int multiplicity);

// The copies of an m-fold real root come out of the root finder spread by about
// |p|·eps^(1/m) (a percent for seven copies), partly as complex pairs, and the
// conditioning merges only those within 0.002. Left apart, such copies get huge,
// cancelling coefficients and a response wrong by orders of magnitude. Poles within 5 %
// of a real pole are merged with it into one real pole when the merged value is a root
// of that multiplicity of outDen to working precision; otherwise nothing changes.
void MergeRealPoleClusters(OutputTransform& model);

}  // namespace talpore
