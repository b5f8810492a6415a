/*
 * Keeps a cursor on the sampled curve as a segment index plus a fraction along that segment, and
 * turns the two into an instant at which the closed form is read. Key steps and pointer picks both
 * end in MoveTo, which stores the reading that the text lines, the cursor marker and new pins then
 * use. Until a first move the cursor is inactive and gives no lines; pinning, the metrics key and
 * a successful curve switch activate it where it stands. The transform, times, layout and texts
 * are held by reference, so they must outlive the cursor.
 */
#include "time/oscillogram_cursor.h"

#include <algorithm>
#include <cmath>

#include "numeric/portable_math.h"

namespace talpore {
namespace {

constexpr int kMarkerRadius = 3;

// The edges count as inside, so a last sample at tMax, which maps to column 600, still gets its
// marker.
bool InPlot(int x, int y) {
  return x >= kPlotLeft && x <= kPlotRight && y >= kPlotTop && y <= kPlotBottom;
}

}  // namespace

OscillogramCursor::OscillogramCursor(const OutputTransform& transform,
                                     const std::array<double, kSampleCount>& times,
                                     const OscillogramLayout& layout, int count,
                                     const Texts& texts)
    : transform_(transform),
      times_(times),
      layout_(layout),
      count_(std::clamp(count, 1, kSampleCount)),
      texts_(texts) {}

bool OscillogramCursor::MoveTo(int index, double along) {
  index_ = std::clamp(index, 0, count_ - 1);
  // The last sample has no segment after it, so its fraction is forced to 0 and times_[index_ + 1]
  // is never read past count_. With count_ = 5, index 4 always gives a fraction of 0.
  along_ = index_ < count_ - 1 ? std::clamp(along, 0.0, 1.0) : 0.0;
  const double t =
      along_ > 0 ? times_[index_] + along_ * (times_[index_ + 1] - times_[index_]) : times_[index_];
  // Read from the closed form, so between two samples the value can differ from the straight line
  // drawn there.
  at_ = ReadOscillogramAt(transform_, t);
  active_ = true;
  return true;
}

bool OscillogramCursor::Step(int points) {
  return MoveTo(GridPointBeyond(index_, along_, points), 0);
}

bool OscillogramCursor::SwitchCurve(int) {
  if (!HasInputCurve()) return false;
  onInput_ = !onInput_;
  // An active cursor needs no new reading, because at_ already holds both input and output.
  if (!active_) return MoveTo(index_, along_);
  return true;
}

double OscillogramCursor::InputValue(double t) const {
  return transform_.inputKind == 2 ? 1.0
                                   : transform_.sineAmplitude *
                                         portable::Sin(transform_.sinePulsation * t);
}

// The nearest point of the output's polyline, or of the input's, as the chart draws them.
bool OscillogramCursor::PointAt(int x, int y) {
  if (!InPlot(x, y)) return false;
  SegmentHit output, input;
  for (int i = 1; i < count_; ++i) {
    output.Consider(i - 1, layout_.px[i - 1], layout_.py[i - 1], layout_.px[i], layout_.py[i], x,
                    y);
    if (HasInputCurve()) {
      input.Consider(i - 1, layout_.px[i - 1], ToScreenY(layout_, InputValue(times_[i - 1])),
                     layout_.px[i], ToScreenY(layout_, InputValue(times_[i])), x, y);
    }
  }
  // A single sample leaves the loop without a segment, so the cursor goes to sample 0.
  if (output.segment < 0) return MoveTo(0, 0);
  // A tie goes to the output, and so does an impulse, whose input curve is not considered above.
  onInput_ = input.segment >= 0 && input.distance < output.distance;
  const SegmentHit& hit = onInput_ ? input : output;
  return MoveTo(hit.segment, hit.along);
}

bool OscillogramCursor::Pin() {
  // Activating first gives at_ a real reading; otherwise the default one would be pinned.
  if (!active_) MoveTo(index_, along_);
  pins_.Pin(at_);
  return true;
}

bool OscillogramCursor::Command(char key) {
  if (key != 'm' || transform_.inputKind != 2) return false;
  if (!metrics_) metrics_ = ComputeStepMetrics(ClosedFormOf(transform_));
  showMetrics_ = !showMetrics_;
  if (!active_) MoveTo(index_, along_);
  return true;
}

std::vector<std::string> OscillogramCursor::Lines() const {
  if (!active_) return {};
  std::vector<std::string> lines = OscillogramReadoutLines(at_, texts_);
  if (showMetrics_ && metrics_) {
    for (const std::string& line : StepMetricsLines(*metrics_, texts_)) lines.push_back(line);
  }
  // Tests only the second pin, so it relies on the first being set whenever the second is.
  if (pins_.second) lines.push_back(OscillogramDifferenceLine(*pins_.first, *pins_.second, texts_));
  return lines;
}

std::vector<std::string> OscillogramCursor::Hint() const {
  if (transform_.inputKind != 2) return {std::string(texts_(TextId::OscCursorKeys))};
  return {std::string(texts_(TextId::OscCursorStepKeys))};
}

void OscillogramCursor::MarkInstant(Framebuffer& copy, const OscillogramReadout& r, bool onInput,
                                    std::uint8_t colour) const {
  // A reading without an input value falls back to the output curve.
  const double v = onInput && r.input ? *r.input : r.output;
  const int x = ToScreenX(layout_, r.time), y = ToScreenY(layout_, v);
  if (InPlot(x, y)) DrawSquareMarker(copy, x, y, kMarkerRadius, colour);
}

void OscillogramCursor::DrawMarker(Framebuffer& copy) const {
  // The step's peak and the instant it settles, on the output curve.
  if (showMetrics_ && metrics_) {
    for (const Readout& t : {metrics_->peakTime, metrics_->settlingTime}) {
      if (!t.HasValue()) continue;
      const int x = ToScreenX(layout_, t.value);
      // The row comes from the closed form at that instant, so the cross sits on the output curve.
      const int y = ToScreenY(layout_, ReadOscillogramAt(transform_, t.value).output);
      if (InPlot(x, y)) DrawCrossMarker(copy, x, y, kMarkerRadius + 1, kAlsoColour);
    }
  }
  // Pins go on the output even when the cursor is on the input; the cursor is drawn last and
  // covers a pin at the same spot.
  for (const auto& pin : {pins_.first, pins_.second})
    if (pin) MarkInstant(copy, *pin, false, kPinColour);
  if (active_) MarkInstant(copy, at_, onInput_, kCursorColour);
}

}  // namespace talpore
