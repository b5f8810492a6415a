#pragma once
// Where the oscillogram puts everything: a pure function of the samples and the input.
#include <array>

#include "model/system_model.h"

namespace talpore {

constexpr int kPlotLeft = 80, kPlotTop = 30, kPlotRight = 600, kPlotBottom = 450;

// Ranges, grid spacing and pixel positions of one chart; the plot area runs from
// (80, 30) to (600, 450).
struct OscillogramLayout {
  double tMin = -1.0, tMax = 1.0;
  double vMin = -1.0, vMax = 1.0;
  double timeGridStep = 0.1, valueGridStep = 0.1;
  int x0 = 0, y0 = 0;  // pixel column of t = 0, pixel row of the value 0
  std::array<int, kSampleCount> px{}, py{};
};

// 10^(n-1), n = log10 M truncated toward zero, then ×5 when M/g > 50 or /10 when M/g < 5,
// all in decimal: the double nearest to the decimal step.
double GridStep(double largestMagnitude);
// The k-th grid line k·step, as the double nearest to that decimal multiple.
double GridLine(double step, int k);
// Rounded to the nearest pixel, halves away from zero; held within 16-bit range.
int RoundToPixel(double x);
int ToScreenX(const OscillogramLayout& layout, double t);
int ToScreenY(const OscillogramLayout& layout, double v);

// inputKind 1 impulse, 2 step, 3 sinusoid of amplitude sineAmplitude.
OscillogramLayout LayOutOscillogram(const std::array<double, kSampleCount>& times,
                                    const std::array<double, kSampleCount>& outputs, int count,
                                    int inputKind, double sineAmplitude);

}  // namespace talpore
