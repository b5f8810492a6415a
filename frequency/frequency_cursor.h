#pragma once
// The cursor over the four frequency charts: one pulsation, marked on every chart at
// once, read out exactly at that pulsation.
#include "frequency/chart_scales.h"
#include "frequency/frequency_readout.h"
#include "platform/chart_cursor.h"

namespace talpore {

class FrequencyCursor final : public ChartCursor {
 public:
  // `working` is the function the charts show, `response` what they were drawn from.
  FrequencyCursor(const TransferFunction& working, const FrequencyResponse& response,
                  const Texts& texts);

  bool Step(int points) override;
  bool SwitchCurve(int direction) override;
  bool PointAt(int x, int y) override;
  bool Pin() override;
  std::vector<std::string> Lines() const override;
  void DrawMarker(Framebuffer& copy) const override;

  Real pulsation() const;

 private:
  bool MoveTo(int index, Real along);
  void MarkPoint(Framebuffer& copy, const FrequencyReadout& r, std::uint8_t colour) const;

  TransferFunction working_;
  const Texts& texts_;
  FrequencyGrid grid_;
  ChartScales scales_;
  ModulusMargin margin_;
  bool active_ = false;
  int index_ = 1;    // grid point at or below the cursor
  Real along_ = 0;   // of the way to the next grid point
  FrequencyReadout at_;
  PinnedPoints<FrequencyReadout> pins_;
};

}  // namespace talpore
