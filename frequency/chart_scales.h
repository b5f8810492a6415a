#pragma once
// Scales and pixel mappings of the Bode, Nyquist and Nichols charts, and the clipping of
// their curves to the frames. Pure: no drawing here.
#include <optional>

#include "frequency/frequency_response.h"

namespace talpore {

struct PixelPoint {
  int x = 0;
  int y = 0;
  bool operator==(const PixelPoint&) const = default;
};

// Corners included.
struct PixelRect {
  int left, top, right, bottom;
};

struct PixelSegment {
  PixelPoint from, to;
  bool operator==(const PixelSegment&) const = default;
};

constexpr PixelRect kBodeGainFrame{30, 15, 310, 225};
constexpr PixelRect kBodePhaseFrame{350, 15, 630, 225};
constexpr PixelRect kNyquistFrame{30, 255, 310, 465};
constexpr PixelRect kNicholsFrame{350, 255, 630, 465};
constexpr int kFrameWidth = 280;
constexpr int kFrameHeight = 210;
constexpr Real kDegreesPerRadian = 57.296;
constexpr Real kNyquistAspect = 1.37;  // horizontal half-range in units of R

struct ChartScales {
  Real minPulsation = 1, maxPulsation = 10;
  int decades = 1;
  Real gainLow = 0, gainHigh = 0;    // dB
  Real phaseLow = 0, phaseHigh = 0;  // degrees
  Real nyquistRadius = 1;            // R
};

// The integer nearest to v, halves away from zero; saturates far outside the screen.
int Nearest(Real v);
// Decimal logarithm as the charts form it.
Real DecimalLog(Real v);

ChartScales ComputeChartScales(const FrequencyExtremes& extremes, Real minPulsation,
                               Real maxPulsation, int decades);

PixelPoint BodeGainPoint(const ChartScales& s, Real pulsation, Real gainDb);
PixelPoint BodePhasePoint(const ChartScales& s, Real pulsation, Real phaseDegrees);
PixelPoint NyquistPoint(const ChartScales& s, Real re, Real im);
PixelPoint NicholsPoint(const ChartScales& s, Real phaseDegrees, Real gainDb);

// Vertical pulsation-grid lines of a Bode frame whose left side is at `left`: the line of
// wmin*10^k, and the line of j*wmin*10^(k-1) (j = 2..9), k = 1..decades.
int DecadeLineX(const ChartScales& s, int k, int left);
int MultipleLineX(const ChartScales& s, int j, int k, int left);

// Level lines every 10 units between low and high: how many, and the offset of line k
// from the frame's first side over `extent` pixels.
int LevelLineCount(Real low, Real high);
int LevelLineOffset(Real low, Real high, int k, int extent);

// The part of the segment inside the rectangle (Cohen-Sutherland), or nothing.
std::optional<PixelSegment> ClipSegment(const PixelRect& frame, PixelPoint from, PixelPoint to);

}  // namespace talpore
