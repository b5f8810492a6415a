#pragma once
// The two roots of a quadratic factor s² − x·s + y (x the sum, y the product of the roots).
#include "numeric/types.h"

namespace talpore {

// Stores the roots at index and index + 1: a real pair larger first, a complex pair
// with the positive imaginary part first.
void StoreQuadraticRoots(double sum, double product, RootSet& roots, int index);

// Stores the root of a·s + b at index (saturated to the largest real if it overflows).
void StoreLinearRoot(double a, double b, RootSet& roots, int index);

// A finite stand-in for a root beyond the range of a real.
double SaturatedRoot(double value);

}  // namespace talpore
