/*
 * Turns the extremes of a frequency response into axis limits, then maps response values and grid
 * lines to pixels with them. ComputeChartScales has to come first, since the point and grid
 * functions divide by the ranges it stores. The point functions do not confine their result to a
 * frame; ClipSegment cuts the line between two such points to one. Every conversion to a pixel
 * goes through Nearest, and nothing is kept between calls.
 */
#include "frequency/chart_scales.h"

#include <algorithm>
#include <cmath>

#include "numeric/portable_math.h"

namespace talpore {
namespace {

// Far enough outside the screen for any mapping, small enough for int arithmetic.
constexpr Real kPixelLimit = 1E6;

// trunc(v/10), checked against the exact products q·10, so that a multiple of 10 gives
// its own quotient whatever the rounding of the division.
Real TruncatedTenths(Real v) {
  Real q = std::trunc(v / 10);
  // Infinities and NaN also leave here unchanged, before the corrections below.
  if (!std::isfinite(q) || std::fabs(q) > 0x1p48) return q;  // q·10 no longer exact
  if (v >= 0) {
    if ((q + 1) * 10 <= v) q += 1;
    if (q * 10 > v) q -= 1;
  } else {
    if ((q - 1) * 10 >= v) q -= 1;
    if (q * 10 < v) q += 1;
  }
  return q;
}

// The extra step of 10 puts the limit strictly beyond v even on a multiple of 10: 20 gives 10 here
// and 30 below, -23 gives -30 and -10. A flat curve thus still gets a range of 20, not a zero
// divisor.
Real RoundedOutwardLow(Real v) { return (TruncatedTenths(v) - 1) * 10; }
Real RoundedOutwardHigh(Real v) { return (TruncatedTenths(v) + 1) * 10; }

enum OutCode : unsigned { kInside = 0, kLeft = 1, kRight = 2, kTop = 4, kBottom = 8 };

// The comparisons are strict, so a point on a side counts as inside. A point beyond a corner
// carries two bits.
unsigned OutCodeOf(const PixelRect& r, Real x, Real y) {
  unsigned code = kInside;
  if (x < r.left) code |= kLeft;
  if (x > r.right) code |= kRight;
  if (y < r.top) code |= kTop;
  if (y > r.bottom) code |= kBottom;
  return code;
}

}  // namespace

// The clamp comes before lround, whose result is unspecified when the value does not fit. NaN
// passes through a clamp, so it is handled first.
int Nearest(Real v) {
  if (std::isnan(v)) return static_cast<int>(kPixelLimit);
  return static_cast<int>(std::lround(std::clamp(v, -kPixelLimit, kPixelLimit)));
}

Real DecimalLog(Real v) { return 0.434294 * portable::Log(v); }

ChartScales ComputeChartScales(const FrequencyExtremes& extremes, Real minPulsation,
                               Real maxPulsation, int decades) {
  ChartScales s;
  s.minPulsation = minPulsation;
  s.maxPulsation = maxPulsation;
  s.decades = decades;
  s.gainLow = RoundedOutwardLow(extremes.magnitudeDbMin);
  s.gainHigh = RoundedOutwardHigh(extremes.magnitudeDbMax);
  s.phaseLow = RoundedOutwardLow(kDegreesPerRadian * extremes.phaseMin);
  s.phaseHigh = RoundedOutwardHigh(kDegreesPerRadian * extremes.phaseMax);
  s.nyquistRadius = extremes.magnitudeMax;
  // A radius of 0.8 becomes 1, while 0.5 or less keeps its own scale.
  if (0.5 < s.nyquistRadius && s.nyquistRadius < 1) s.nyquistRadius = 1;
  return s;
}

// Pixel y grows downwards, hence the negative factor: gainLow lands on 225 and gainHigh on 15.
// From 1 to 100, a pulsation of 10 falls halfway, at x = 170.
PixelPoint BodeGainPoint(const ChartScales& s, Real pulsation, Real gainDb) {
  const Real span = DecimalLog(s.maxPulsation) - DecimalLog(s.minPulsation);
  return {Nearest((DecimalLog(pulsation) - DecimalLog(s.minPulsation)) * (280 / span) + 30),
          Nearest((gainDb - s.gainLow) * (-210 / (s.gainHigh - s.gainLow)) + 225)};
}

PixelPoint BodePhasePoint(const ChartScales& s, Real pulsation, Real phaseDegrees) {
  const Real span = DecimalLog(s.maxPulsation) - DecimalLog(s.minPulsation);
  return {Nearest((DecimalLog(pulsation) - DecimalLog(s.minPulsation)) * (280 / span) + 350),
          Nearest((phaseDegrees - s.phaseLow) * (-210 / (s.phaseHigh - s.phaseLow)) + 225)};
}

// The origin of the plane maps to the frame's centre, (170, 360), whatever the radius.
PixelPoint NyquistPoint(const ChartScales& s, Real re, Real im) {
  const Real r = s.nyquistRadius;
  return {Nearest((re + kNyquistAspect * r) * (280 / (2 * r * kNyquistAspect)) + 30),
          Nearest((im + r) * (-210 / (2 * r)) + 465)};
}

// Rounds before adding the frame's corner, unlike the other mappings. An offset of -52.5 becomes
// -53 and y = 412, where rounding the sum would give 413.
PixelPoint NicholsPoint(const ChartScales& s, Real phaseDegrees, Real gainDb) {
  return {350 + Nearest((phaseDegrees - s.phaseLow) * 280 / (s.phaseHigh - s.phaseLow)),
          465 + Nearest((gainDb - s.gainLow) * (-210) / (s.gainHigh - s.gainLow))};
}

int DecadeLineX(const ChartScales& s, int k, int left) {
  return Nearest(k * (280.0 / s.decades)) + left;
}

// The two offsets are rounded separately. With 2 decades, j = 2 and k = 2 give 42 + 140 + left.
int MultipleLineX(const ChartScales& s, int j, int k, int left) {
  const Real decadeWidth = 280.0 / s.decades;
  return Nearest(DecimalLog(j) * decadeWidth) + Nearest((k - 1) * decadeWidth) + left;
}

// Counts interior lines only: -30 to 30 has six steps, so five lines, 35 pixels apart over 210.
int LevelLineCount(Real low, Real high) { return Nearest(std::fabs(high - low) / 10) - 1; }

int LevelLineOffset(Real low, Real high, int k, int extent) {
  return Nearest(extent * k / (std::fabs(high - low) / 10));
}

std::optional<PixelSegment> ClipSegment(const PixelRect& frame, PixelPoint from, PixelPoint to) {
  Real x0 = from.x, y0 = from.y, x1 = to.x, y1 = to.y;
  unsigned code0 = OutCodeOf(frame, x0, y0);
  unsigned code1 = OutCodeOf(frame, x1, y1);
  // Each pass moves one end onto a side, so four passes per end settle every case.
  for (int pass = 0; pass < 8; ++pass) {
    if ((code0 | code1) == kInside) {
      return PixelSegment{{Nearest(x0), Nearest(y0)}, {Nearest(x1), Nearest(y1)}};
    }
    // Both ends lie beyond the same side, so nothing can be visible. Past this test the other end
    // is not beyond the side being cut, which keeps the divisors below from being 0.
    if ((code0 & code1) != kInside) return std::nullopt;
    const unsigned out = code0 != kInside ? code0 : code1;
    Real x = 0, y = 0;
    if (out & kTop) {
      x = x0 + (x1 - x0) * (frame.top - y0) / (y1 - y0);
      y = frame.top;
    } else if (out & kBottom) {
      x = x0 + (x1 - x0) * (frame.bottom - y0) / (y1 - y0);
      y = frame.bottom;
    } else if (out & kRight) {
      y = y0 + (y1 - y0) * (frame.right - x0) / (x1 - x0);
      x = frame.right;
    } else {
      y = y0 + (y1 - y0) * (frame.left - x0) / (x1 - x0);
      x = frame.left;
    }
    // The codes cannot be equal and nonzero here, so a match means the first end was chosen.
    // Coordinates stay unrounded until the return, so a second cut starts from the exact point.
    if (out == code0) {
      x0 = x, y0 = y;
      code0 = OutCodeOf(frame, x0, y0);
    } else {
      x1 = x, y1 = y;
      code1 = OutCodeOf(frame, x1, y1);
    }
  }
  return std::nullopt;
}

}  // namespace talpore
