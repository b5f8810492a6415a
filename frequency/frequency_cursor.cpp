/*
 * Holds one pulsation as a grid index plus a fraction of the way to the next grid point, and shows
 * it on four charts. Key steps and pointer positions are first turned into such a pair; one
 * private method then clamps and stores it and evaluates the function there. The text lines and
 * markers use that stored reading, so they cannot disagree. Chart scales are recomputed from the
 * response's own extremes, which keeps markers on the painted curves.
 */
#include "frequency/frequency_cursor.h"

#include <algorithm>
#include <cmath>

#include "numeric/portable_math.h"

namespace talpore {
namespace {

constexpr int kMarkerRadius = 3;

bool Inside(const PixelRect& r, int x, int y) {
  return x >= r.left && x <= r.right && y >= r.top && y <= r.bottom;
}

// Only the centre is tested: a reading that falls outside a frame gets no marker on that chart.
void MarkIn(Framebuffer& copy, const PixelRect& frame, PixelPoint p, std::uint8_t colour) {
  if (Inside(frame, p.x, p.y)) DrawSquareMarker(copy, p.x, p.y, kMarkerRadius, colour);
}

}  // namespace

// The margin depends on the function and the grid, not on the cursor, so it is searched once here
// and reused for each read-out.
FrequencyCursor::FrequencyCursor(const TransferFunction& working, const FrequencyResponse& response,
                                 const Texts& texts)
    : working_(working),
      texts_(texts),
      grid_(response.grid),
      scales_(ComputeChartScales(response.extremes, response.minPulsation, response.maxPulsation,
                                 response.decades)),
      margin_(FindModulusMargin(working, response.grid)) {}

Real FrequencyCursor::pulsation() const { return PulsationBetween(grid_, index_, along_); }

bool FrequencyCursor::MoveTo(int index, Real along) {
  if (grid_.pointCount < 1) return false;
  index_ = std::clamp(index, 1, grid_.pointCount);
  // The last grid point has no successor, so the fraction there is forced to 0.
  along_ = index_ < grid_.pointCount ? std::clamp(along, Real(0), Real(1)) : 0;
  active_ = true;
  // Must follow the two assignments above, because pulsation() is worked out from index_ and
  // along_.
  at_ = ReadFrequencyAt(working_, pulsation());
  return true;
}

// To the grid point `points` steps beyond the cursor's pulsation. A decade's last grid
// point and the next decade's first are the same pulsation: one key press passes both.
bool FrequencyCursor::Step(int points) {
  const int n = grid_.pointCount;
  if (n < 1) return false;
  const int direction = points < 0 ? -1 : 1;
  // An unused cursor counts as standing on the first grid point, so a first step of +1 goes to the
  // next larger pulsation.
  Real w = active_ ? pulsation() : grid_.pulsation[1];
  int i = active_ ? std::clamp(direction < 0 ? index_ + 1 : index_, 1, n) : 1;
  for (int step = 0; step < std::abs(points); ++step) {
    int j = i;
    while (j >= 1 && j <= n && !(direction * (grid_.pulsation[j] - w) > 1e-12 * w)) j += direction;
    if (j < 1 || j > n) break;
    i = j;
    // Further steps are measured from the point just reached. With pulsations 1, 10, 10, 20, one
    // step from 1 lands on the first 10 and the next passes the second 10 and reaches 20.
    w = grid_.pulsation[j];
  }
  return MoveTo(i, 0);
}

bool FrequencyCursor::SwitchCurve(int) { return false; }  // one pulsation marks all four

bool FrequencyCursor::PointAt(int x, int y) {
  SegmentHit hit;
  if (Inside(kBodeGainFrame, x, y) || Inside(kBodePhaseFrame, x, y)) {
    // The pulsation of that column, on the charts' logarithmic axis.
    const int left = Inside(kBodeGainFrame, x, y) ? kBodeGainFrame.left : kBodePhaseFrame.left;
    // Equal distances on the axis are equal ratios of pulsation: halfway across a chart from 1 to
    // 100 the fraction is 0.5 and w is 10.
    const Real fraction = Real(x - left) / kFrameWidth;
    const Real w = scales_.minPulsation *
                   portable::Pow(scales_.maxPulsation / scales_.minPulsation, fraction);
    const Real* first = &grid_.pulsation[1];
    const Real* last = first + grid_.pointCount;
    // The number of grid pulsations not above w equals the 1-based index of the last of them. For
    // 1, 2, 5, 10 and w = 3 that is 2. The clamp catches a w rounded to just below the first
    // point.
    const int i = std::clamp(int(std::upper_bound(first, last, w) - first), 1, grid_.pointCount);
    if (i >= grid_.pointCount) return MoveTo(i, 0);
    const Real a = grid_.pulsation[i], b = grid_.pulsation[i + 1];
    // The fraction is taken on the logarithmic scale: w = 3 between 2 and 5 gives ln 1.5 / ln 2.5,
    // about 0.44. Two equal neighbours would divide by zero, so they give 0.
    return MoveTo(i, b > a ? portable::Log(w / a) / portable::Log(b / a) : 0);
  }
  const bool nyquist = Inside(kNyquistFrame, x, y);
  if (!nyquist && !Inside(kNicholsFrame, x, y)) return false;
  PixelPoint previous{};
  for (int i = 1; i <= grid_.pointCount; ++i) {
    const FrequencyReadout r = ReadFrequencyAt(working_, grid_.pulsation[i]);
    if (!r.magnitudeDb) continue;
    const PixelPoint p = nyquist ? NyquistPoint(scales_, r.value.re, r.value.im)
                                 : NicholsPoint(scales_, kDegreesPerRadian * r.phase, *r.magnitudeDb);
    if (i > 1) hit.Consider(i - 1, previous.x, previous.y, p.x, p.y, x, y);
    previous = p;
  }
  if (hit.segment < 0) return false;
  // Segments carry the index of their lower grid point, which is the numbering MoveTo expects.
  return MoveTo(hit.segment, hit.along);
}

bool FrequencyCursor::Pin() {
  // Pinning before any move first places the cursor on its starting point, so that a real reading
  // is pinned and not the default one.
  if (!active_) MoveTo(index_, along_);
  pins_.Pin(at_);
  return true;
}

std::vector<std::string> FrequencyCursor::Lines() const {
  if (!active_) return {};
  std::vector<std::string> lines = FrequencyReadoutLines(at_, margin_, texts_);
  // Relies on the first pin being set whenever the second is.
  if (pins_.second) lines.push_back(FrequencyDifferenceLine(*pins_.first, *pins_.second, texts_));
  return lines;
}

void FrequencyCursor::MarkPoint(Framebuffer& copy, const FrequencyReadout& r,
                                std::uint8_t colour) const {
  // The charts convert radians with their own factor; the marker sits on their curve.
  const Real degrees = kDegreesPerRadian * r.phase;
  // A magnitude of exactly 0 has no decibels and so no place on the gain and Nichols charts; the
  // other two can still be marked.
  if (r.magnitudeDb) {
    MarkIn(copy, kBodeGainFrame, BodeGainPoint(scales_, r.pulsation, *r.magnitudeDb), colour);
    MarkIn(copy, kNicholsFrame, NicholsPoint(scales_, degrees, *r.magnitudeDb), colour);
  }
  MarkIn(copy, kBodePhaseFrame, BodePhasePoint(scales_, r.pulsation, degrees), colour);
  MarkIn(copy, kNyquistFrame, NyquistPoint(scales_, r.value.re, r.value.im), colour);
}

void FrequencyCursor::DrawMarker(Framebuffer& copy) const {
  for (const auto& pin : {pins_.first, pins_.second})
    if (pin) MarkPoint(copy, *pin, kPinColour);
  // Drawn after the pins, so the cursor stays visible when it stands on one.
  if (active_) MarkPoint(copy, at_, kCursorColour);
}

}  // namespace talpore
