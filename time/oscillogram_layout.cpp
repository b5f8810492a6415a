// Ranges, grid steps and pixels of the oscillogram: the plot area (80, 30)-(600, 450)
// holds tMin..tMax across and vMin..vMax upwards.
#include "time/oscillogram_layout.h"

#include <algorithm>
#include <cmath>

#include "numeric/decimal.h"
#include "numeric/portable_math.h"

namespace talpore {

namespace {

constexpr int kWidth = kPlotRight - kPlotLeft, kHeight = kPlotBottom - kPlotTop;
// A range end beyond this (a sinusoid of absurd amplitude) is held here: above any
// sample (terms are held at 1E300), and low enough that spans and pixel products
// stay finite.
constexpr double kLargestRangeEnd = 1e305;

double HeldRangeEnd(double v) {
  if (std::isnan(v)) return 0.0;
  return std::clamp(v, -kLargestRangeEnd, kLargestRangeEnd);
}

void TimeRange(OscillogramLayout& l, double first, double last) {
  if (first == 0.0 && last == 0.0) {
    l.tMin = -1.0;
    l.tMax = 1.0;
    return;
  }
  l.tMin = first < 0.0 ? first : -(last - first) / 10.0;
  l.tMax = last > 0.0 ? last : (last - first) / 10.0;
}

void ValueRange(OscillogramLayout& l, const std::array<double, kSampleCount>& outputs, int count,
                int inputKind, double amplitude) {
  double lo = outputs[0], hi = outputs[0];
  for (int i = 1; i < count; ++i) {
    lo = std::min(lo, outputs[i]);
    hi = std::max(hi, outputs[i]);
  }
  if (lo == 0.0 && hi == 0.0) {
    lo = -1.0;
    hi = 1.0;
  }
  lo = lo < 0.0 ? lo * 1.1 : -(hi - lo) / 10.0;
  hi = hi > 0.0 ? hi * 1.1 : (hi - lo) / 10.0;
  if (inputKind == 2 && hi < 1.1) hi = 1.1;
  if (inputKind == 3) {
    if (-amplitude < lo) lo = -1.1 * amplitude;
    if (hi < amplitude) hi = 1.1 * amplitude;
  }
  l.vMin = HeldRangeEnd(lo);
  l.vMax = HeldRangeEnd(hi);
}

}  // namespace

namespace {

// A grid step d·10^e (d = 1 or 5), kept in decimal so that the rule's comparisons are
// those of exact decimal arithmetic: a 5 s duration gets what 4.99 s gets, 1000 what
// 1000.01 gets.
struct DecimalStep {
  long long digit;
  int exponent;
};

DecimalStep StepOf(double m) {
  DecimalStep g{1, DecimalLogIntegerPart(m) - 1};
  if (m > DecimalValue(50 * g.digit, g.exponent)) g.digit = 5;     // M/g > 50
  if (m < DecimalValue(5 * g.digit, g.exponent)) g.exponent -= 1;  // M/g < 5
  return g;
}

// The step in decimal again: the d and e whose d·10^e is nearest to it.
DecimalStep DecimalOf(double step) {
  int e = static_cast<int>(std::floor(portable::Log10(step)));
  if (DecimalValue(1, e + 1) <= step) ++e;
  if (DecimalValue(1, e) > step) --e;
  return {std::llround(step / DecimalValue(1, e)), e};
}

}  // namespace

double GridStep(double largestMagnitude) {
  if (largestMagnitude > 0.0 && std::isfinite(largestMagnitude)) {
    const DecimalStep g = StepOf(largestMagnitude);
    return DecimalValue(g.digit, g.exponent);
  }
  // No magnitude to measure (the ranges never collapse, so this is not reached): the
  // rule in binary arithmetic.
  const double ln10 = portable::Log(10.0);
  double g = portable::Exp(ln10 * (std::trunc(portable::Log(largestMagnitude) / ln10) - 1.0));
  if (largestMagnitude / g > 50.0) g = 5.0 * g;
  if (largestMagnitude / g < 5.0) g = g / 10.0;
  return g;
}

double GridLine(double step, int k) {
  if (!(step > 0.0) || !std::isfinite(step)) return k * step;
  const DecimalStep g = DecimalOf(step);
  return DecimalValue(k * g.digit, g.exponent);
}

int RoundToPixel(double x) {
  if (std::isnan(x)) return 0;
  return static_cast<int>(std::round(std::clamp(x, -32768.0, 32767.0)));
}

// (t - tMin)·520/(tMax - tMin) + 80; the ratio first only where the product overflows.
int ToScreenX(const OscillogramLayout& l, double t) {
  double scaled = (t - l.tMin) * kWidth / (l.tMax - l.tMin);
  if (!std::isfinite(scaled)) scaled = (t - l.tMin) / (l.tMax - l.tMin) * kWidth;
  return RoundToPixel(scaled + kPlotLeft);
}

int ToScreenY(const OscillogramLayout& l, double v) {
  double scaled = (v - l.vMin) * (-kHeight) / (l.vMax - l.vMin);
  if (!std::isfinite(scaled)) scaled = (v - l.vMin) / (l.vMax - l.vMin) * (-kHeight);
  return RoundToPixel(scaled + kPlotBottom);
}

OscillogramLayout LayOutOscillogram(const std::array<double, kSampleCount>& times,
                                    const std::array<double, kSampleCount>& outputs, int count,
                                    int inputKind, double sineAmplitude) {
  OscillogramLayout l;
  count = std::clamp(count, 1, kSampleCount);
  TimeRange(l, times[0], times[count - 1]);
  ValueRange(l, outputs, count, inputKind, sineAmplitude);
  l.timeGridStep = GridStep(std::max(std::fabs(l.tMin), std::fabs(l.tMax)));
  l.valueGridStep = GridStep(std::max(std::fabs(l.vMin), std::fabs(l.vMax)));
  l.x0 = ToScreenX(l, 0.0);
  l.y0 = ToScreenY(l, 0.0);
  for (int i = 0; i < count; ++i) {
    l.px[i] = ToScreenX(l, times[i]);
    l.py[i] = ToScreenY(l, outputs[i]);
  }
  return l;
}

}  // namespace talpore
