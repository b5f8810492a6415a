#pragma once
// The cursor over the oscillogram: an instant, marked on the output or on the input
// curve, read out from the closed form; `m` adds the step's read-outs.
#include <array>
#include <optional>

#include "platform/chart_cursor.h"
#include "time/oscillogram_layout.h"
#include "time/oscillogram_readout.h"

namespace talpore {

class OscillogramCursor final : public ChartCursor {
 public:
  // `transform` is the expanded output transform the samples were taken from.
  OscillogramCursor(const OutputTransform& transform, const std::array<double, kSampleCount>& times,
                    const OscillogramLayout& layout, int count, const Texts& texts);

  bool Step(int points) override;
  bool SwitchCurve(int direction) override;
  bool PointAt(int x, int y) override;
  bool Pin() override;
  bool Command(char key) override;
  std::vector<std::string> Lines() const override;
  std::vector<std::string> Hint() const override;
  void DrawMarker(Framebuffer& copy) const override;

 private:
  bool MoveTo(int index, double along);
  bool HasInputCurve() const { return transform_.inputKind != 1; }
  double InputValue(double t) const;
  void MarkInstant(Framebuffer& copy, const OscillogramReadout& r, bool onInput,
                   std::uint8_t colour) const;

  const OutputTransform& transform_;
  const std::array<double, kSampleCount>& times_;
  const OscillogramLayout& layout_;
  int count_;
  const Texts& texts_;
  bool active_ = false;
  int index_ = 0;
  double along_ = 0;
  bool onInput_ = false;  // the marker on the input curve rather than the output
  OscillogramReadout at_;
  bool showMetrics_ = false;
  std::optional<StepMetrics> metrics_;  // computed at the first request
  PinnedPoints<OscillogramReadout> pins_;
};

}  // namespace talpore
