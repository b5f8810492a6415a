#pragma once
// Round decimal values as the doubles nearest to them, and comparisons with them that
// give at a round value what exact decimal arithmetic gives, not what binary rounding
// makes of it (5/0.1 is 50.000000000000014 in binary arithmetic, log10 1000 may come out
// as 2.9999999999999996).
namespace talpore {

// The double nearest to digits·10^exponent (0 below the range of a double, infinity above).
double DecimalValue(long long digits, int exponent);

// The integer part of log10 m, truncated toward zero, for m > 0 and finite; m equal to
// the double nearest to a power of ten counts as that power (1000 gives 3, 0.001 gives -3).
int DecimalLogIntegerPart(double m);

}  // namespace talpore
