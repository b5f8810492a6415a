// FindRoots on arbitrary coefficients: for a finite polynomial, as many roots as its true
// degree, every one finite, pairs laid out as conjugates with the positive member first,
// and the same roots in every run. On the polynomials the analyses form from typed
// numbers (N, D and D + K·N, each number within the entry domain) every root must also
// be a root of its polynomial to a small backward error.
#include <fuzzer/FuzzedDataProvider.h>

#include <cmath>
#include <complex>
#include <cstdint>
#include <cstring>
#include <limits>
#include <sstream>
#include <string>

#include "fuzz/fuzz_checks.h"
#include "numeric/random_source.h"
#include "numeric/roots.h"
#include "screens/convert.h"

namespace {

using talpore::CoeffArray;
using talpore::RootSet;
using talpore::fuzz::Fail;

constexpr int kMaxDegree = 7;
// |p(r)| against the sum of |a_i r^(n-i)|: rounding alone leaves about 1e-15; a root off
// by more than this is not a root of the polynomial at all.
constexpr double kBackwardErrorLimit = 1e-6;
constexpr int kLargestExponent = 30;  // of the entry domain, 1E-30..1E+30
constexpr double kLargestLocusGain = 1000;

double AnyCoefficient(FuzzedDataProvider& data) {
  switch (data.ConsumeIntegralInRange(0, 5)) {
    case 0:
      return 0.0;
    case 1:
      return data.ConsumeIntegralInRange(-9, 9);
    case 2:
      // Wide spreads of magnitude, where scaling and deflation lose the most.
      return data.ConsumeIntegralInRange(-999, 999) *
             std::pow(10.0, data.ConsumeIntegralInRange(-300, 300));
    case 3:
      return data.ConsumeFloatingPointInRange(-1e3, 1e3);
    default:
      // Any bit pattern: NaN, infinities and subnormals included.
      return data.ConsumeFloatingPoint<double>();
  }
}

// A number a user may type: up to four digits times a power of ten, inside the domain.
double TypedNumber(FuzzedDataProvider& data, bool nonZero) {
  const int choice = data.ConsumeIntegralInRange(0, 3);
  if (choice == 0 && !nonZero) return 0.0;
  if (choice == 1) {
    const int small = data.ConsumeIntegralInRange(-9, 9);
    return small == 0 ? 1.0 : small;
  }
  const int digits = data.ConsumeIntegralInRange(1, 9999) * (data.ConsumeBool() ? 1 : -1);
  const double value =
      digits * std::pow(10.0, data.ConsumeIntegralInRange(-kLargestExponent, kLargestExponent));
  const double size = std::fabs(value);
  if (size < talpore::kSmallestEntryMagnitude) return std::copysign(1e-30, value);
  if (size > talpore::kLargestEntryMagnitude) return std::copysign(1e30, value);
  return value;
}

std::string Number(double v) {
  std::ostringstream text;
  text.precision(17);
  text << v;
  return text.str();
}

std::string Describe(int degree, const CoeffArray& a) {
  std::string text = "degree " + std::to_string(degree) + ":";
  for (int i = 0; i <= degree; ++i) text += " " + Number(a[i]);
  return text;
}

// Horner in long double for both the value and the bound of its rounding.
double BackwardError(int degree, const CoeffArray& a, std::complex<long double> r) {
  std::complex<long double> value = 0;
  long double bound = 0;
  const long double size = std::abs(r);
  for (int i = 0; i <= degree; ++i) {
    value = value * r + (long double)a[i];
    bound = bound * size + std::fabs((long double)a[i]);
  }
  return bound == 0 ? 0.0 : double(std::abs(value) / bound);
}

void CheckRoots(int degree, const CoeffArray& a, std::uint32_t seed, bool formed) {
  talpore::FixedSeedRandom random(seed);
  RootSet roots;
  const int count = talpore::FindRoots(degree, a, roots, random);
  RootSet again;
  const int countAgain = talpore::FindRoots(degree, a, again, random);
  const std::string what = Describe(degree, a);
  if (count != countAgain || std::memcmp(&roots, &again, sizeof roots) != 0)
    Fail("two runs gave different roots", what);

  for (int i = 0; i <= degree; ++i)
    if (!std::isfinite(a[i])) return;
  int trueDegree = degree;
  for (int i = 0; i <= degree && a[i] == 0.0; ++i) --trueDegree;
  if (trueDegree < 0) trueDegree = 0;
  if (count != trueDegree) Fail("the root count differs from the degree", what);
  // The leading zeros gone, index 0 of the rest is the highest power.
  CoeffArray p{};
  for (int i = 0; i <= trueDegree; ++i) p[i] = a[degree - trueDegree + i];
  for (int i = 1; i <= count; ++i) {
    if (!std::isfinite(roots.re[i]) || !std::isfinite(roots.im[i]))
      Fail("a root is not finite", what + " root " + std::to_string(i));
    if (roots.im[i] > 0) {
      if (i == count || roots.re[i + 1] != roots.re[i] || roots.im[i + 1] != -roots.im[i])
        Fail("a complex root without its conjugate next to it", what);
    } else if (roots.im[i] < 0 && !(i > 1 && roots.im[i - 1] == -roots.im[i])) {
      Fail("a negative imaginary part before its pair's positive one", what);
    }
    if (!formed) continue;
    const double error = BackwardError(trueDegree, p, {roots.re[i], roots.im[i]});
    if (!(error <= kBackwardErrorLimit))
      Fail("a root that is no root of the polynomial",
           what + " root " + std::to_string(i) + " = " + Number(roots.re[i]) + " " +
               Number(roots.im[i]) + "j, backward error " + std::to_string(error));
  }
}

// N and D as entered (leading coefficients non-zero, deg N <= deg D), and D + K·N
// aligned at the constant term for a feedback gain or a swept locus gain K.
void CheckFormedPolynomials(FuzzedDataProvider& data, std::uint32_t seed) {
  const int n = data.ConsumeIntegralInRange(0, kMaxDegree);
  const int m = data.ConsumeIntegralInRange(n == 0 ? 1 : n, kMaxDegree);
  CoeffArray num{}, den{};
  for (int i = 0; i <= n; ++i) num[i] = TypedNumber(data, i == 0);
  for (int i = 0; i <= m; ++i) den[i] = TypedNumber(data, i == 0);
  const double gain = data.ConsumeBool()
                          ? std::fabs(TypedNumber(data, true))
                          : data.ConsumeIntegralInRange(-300, 300) * (kLargestLocusGain / 300);
  CoeffArray closed = den;
  for (int i = m - n; i <= m; ++i) closed[i] = gain * num[i - (m - n)] + den[i];
  CheckRoots(n, num, seed, true);
  CheckRoots(m, den, seed, true);
  // A closed loop that loses its leading coefficient is refused, or swept one degree lower.
  const double scale = std::max(std::fabs(gain * num[0]), std::fabs(den[0]));
  if (n == m && std::fabs(closed[0]) <= 1e-12 * scale) return;
  CheckRoots(m, closed, seed, true);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* bytes, std::size_t size) {
  FuzzedDataProvider data(bytes, size);
  const std::uint32_t seed = data.ConsumeIntegral<std::uint32_t>();
  if (data.ConsumeBool()) {
    CheckFormedPolynomials(data, seed);
  } else {
    const int degree = data.ConsumeIntegralInRange(0, kMaxDegree);
    CoeffArray a{};
    for (int i = 0; i <= degree; ++i) a[i] = AnyCoefficient(data);
    CheckRoots(degree, a, seed, false);
  }
  return 0;
}
