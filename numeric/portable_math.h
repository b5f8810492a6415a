#pragma once
// Elementary functions that give the same bits on every machine: built from the basic
// operations of IEEE-754 (+ − × ÷ and sqrt, correctly rounded everywhere) and tables made
// once, so the terminal program and the web page compute equal numbers. Each is within
// about one unit in the last place of the exact value, and treats zeros, infinities and
// NaN as the C library does.
#include <complex>

#include "numeric/portable_lanes.h"

namespace talpore::portable {

double Exp(double x);
double Log(double x);
double Log10(double x);
double Pow(double x, double y);
double Sin(double x);
double Cos(double x);
struct SineCosine {
  double sine = 0.0;
  double cosine = 0.0;
};
SineCosine SinCos(double x);  // one argument reduction for both
double Atan(double x);
double Atan2(double y, double x);
double Hypot(double x, double y);

// The same lane by lane and over arrays (out[i] = Log(x[i])), with the bits of the single
// calls; faster where many values are wanted at once.
Doubles Log(Doubles x);
void LogMany(const double* x, double* out, int count);
// out[i] = atan(u[i]) for u[i] in [0, 1], or atan(1/u[i]) = pi/2 - atan(u[i]) where
// inverse[i] is not 0: the angle of a ratio from its smaller part over its larger, which
// needs no second division where the ratio exceeds 1.
void AtanOfRatioMany(const double* u, const double* inverse, double* out, int count);

// std::complex's functions whose library versions differ between C++ libraries.
double Abs(std::complex<double> z);
double Arg(std::complex<double> z);
double Norm(std::complex<double> z);  // re² + im²
std::complex<double> Exp(std::complex<double> z);
std::complex<double> Polar(double radius, double angle);
// a / b by Smith's method (no overflow of |b|²); NaN for b = 0.
std::complex<double> Divide(std::complex<double> a, std::complex<double> b);

}  // namespace talpore::portable
