// At a pole p of multiplicity m: m·θ = 180° + Σ∠(p - z) - Σ∠(p - q) over the zeros and the
// other poles (0° for the inverse locus); at a zero: m·θ = 180° + Σ∠(z - p) - Σ∠(z - z').
#include "locus/locus_angles.h"

#include <cmath>
#include <complex>
#include <numbers>

#include "numeric/portable_math.h"

namespace talpore {
namespace {

constexpr double kDegreesPerRadian = 180.0 / std::numbers::pi;

double Normalised(double degrees) {
  double d = std::fmod(degrees, 360.0);
  if (d > 180.0) d -= 360.0;
  if (d <= -180.0) d += 360.0;
  return d;
}

bool Same(const RootSet& r, int i, int j) { return r.re[i] == r.re[j] && r.im[i] == r.im[j]; }

double AngleFrom(const RootSet& r, int j, double re, double im) {
  return portable::Atan2(im - r.im[j], re - r.re[j]) * kDegreesPerRadian;
}

// The angles at each complex root of `own` (first of its equals only), the roots of `other`
// adding their angles with `otherSign` and the other roots of `own` with the opposite.
int AnglesAt(const RootSet& own, int ownCount, const RootSet& other, int otherCount,
             double start, std::array<LocusAngle, kMaxLocusAngles>& out) {
  int n = 0;
  for (int i = 1; i <= ownCount; ++i) {
    if (own.im[i] == 0.0) continue;
    bool first = true;
    int m = 0;
    for (int j = 1; j <= ownCount; ++j) {
      if (!Same(own, i, j)) continue;
      first = first && j >= i;
      ++m;
    }
    if (!first) continue;
    double sum = start;
    for (int j = 1; j <= otherCount; ++j) sum += AngleFrom(other, j, own.re[i], own.im[i]);
    for (int j = 1; j <= ownCount; ++j) {
      if (!Same(own, i, j)) sum -= AngleFrom(own, j, own.re[i], own.im[i]);
    }
    for (int k = 0; k < m && n < kMaxLocusAngles; ++k) {
      out[n++] = {{own.re[i], own.im[i]}, Normalised((sum + 360.0 * k) / m)};
    }
  }
  return n;
}

}  // namespace

LocusAngles ComputeLocusAngles(const RootSet& zeros, int zeroCount, const RootSet& poles,
                               int poleCount, int sign) {
  LocusAngles a;
  const double start = sign > 0 ? 180.0 : 0.0;
  a.departureCount = AnglesAt(poles, poleCount, zeros, zeroCount, start, a.departures);
  a.arrivalCount = AnglesAt(zeros, zeroCount, poles, poleCount, start, a.arrivals);
  return a;
}

}  // namespace talpore
