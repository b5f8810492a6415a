// FindRoots on arbitrary coefficients: for a finite polynomial, as many roots as its true
// degree, every one finite, pairs laid out as conjugates with the positive member first,
// each root a root of the polynomial to a small backward error, and the same roots in
// every run. The backward error is checked where the analyses can take the polynomial
// from typed values; beyond that only finiteness, count and layout.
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
// The working polynomials are products and sums of two typed numbers (H times N, D + K·N):
// every non-zero coefficient within the square of the entry domain.
constexpr double kSmallestFormed =
    talpore::kSmallestEntryMagnitude * talpore::kSmallestEntryMagnitude;
constexpr double kLargestFormed = talpore::kLargestEntryMagnitude * talpore::kLargestEntryMagnitude;

double Coefficient(FuzzedDataProvider& data) {
  switch (data.ConsumeIntegralInRange(0, 6)) {
    case 0:
      return 0.0;
    case 1:
      return data.ConsumeIntegralInRange(-9, 9);
    case 2:
      // Wide spreads of magnitude, where scaling and deflation lose the most.
      return data.ConsumeIntegralInRange(-999, 999) *
             std::pow(10.0, data.ConsumeIntegralInRange(-60, 60));
    case 3:
      return data.ConsumeIntegralInRange(-999, 999) *
             std::pow(10.0, data.ConsumeIntegralInRange(-300, 300));
    case 4:
      return data.ConsumeFloatingPointInRange(-1e3, 1e3);
    default:
      // Any bit pattern: NaN, infinities and subnormals included.
      return data.ConsumeFloatingPoint<double>();
  }
}

std::string Number(double v) {
  std::ostringstream text;
  text.precision(17);
  text << v;
  return text.str();
}

std::string Describe(int degree, const CoeffArray& a) {
  std::ostringstream text;
  text.precision(17);
  text << "degree " << degree << ":";
  for (int i = 0; i <= degree; ++i) text << " " << a[i];
  return text.str();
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

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* bytes, std::size_t size) {
  FuzzedDataProvider data(bytes, size);
  const int degree = data.ConsumeIntegralInRange(0, kMaxDegree);
  CoeffArray a{};
  for (int i = 0; i <= degree; ++i) a[i] = Coefficient(data);
  talpore::FixedSeedRandom random(data.ConsumeIntegral<std::uint32_t>());
  RootSet roots;
  const int count = talpore::FindRoots(degree, a, roots, random);
  RootSet again;
  const int countAgain = talpore::FindRoots(degree, a, again, random);
  const std::string what = Describe(degree, a);
  if (count != countAgain || std::memcmp(&roots, &again, sizeof roots) != 0)
    Fail("two runs gave different roots", what);

  bool finite = true, formed = true;
  for (int i = 0; i <= degree; ++i) {
    const double size = std::fabs(a[i]);
    finite = finite && std::isfinite(a[i]);
    formed = formed && (size == 0 || (size >= kSmallestFormed && size <= kLargestFormed));
  }
  if (!finite) return 0;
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
    // Roots saturated at the largest real stand for overflow, not for a value.
    const bool saturated = std::fabs(roots.re[i]) == std::numeric_limits<double>::max() ||
                           std::fabs(roots.im[i]) == std::numeric_limits<double>::max();
    const double error = BackwardError(trueDegree, p, {roots.re[i], roots.im[i]});
    if (formed && !saturated && !(error <= kBackwardErrorLimit))
      Fail("a root that is no root of the polynomial",
           what + " root " + std::to_string(i) + " = " + Number(roots.re[i]) + " " +
               Number(roots.im[i]) + "j, backward error " + std::to_string(error));
  }
  return 0;
}
