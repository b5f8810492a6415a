#pragma once
// The cursor over the root locus: a point of one branch at a gain between two swept steps,
// read out exactly there (K, every closed-loop pole, zeta and wn, stability); `c` and
// `b` jump to the crossings of the jw axis and to the break points.
#include <optional>
#include <string>

#include "locus/locus_chart.h"
#include "locus/locus_point_readout.h"
#include "locus/locus_readouts.h"
#include "platform/chart_cursor.h"

namespace talpore {

// The sweep the chart shows: G(s) as entered, the locus's sign and its gains.
struct LocusSweepInfo {
  TransferFunction plant;
  int sign = 1;
  Real gainStep = 0;
  Real maxGain = 0;
};

class LocusCursor final : public ChartCursor {
 public:
  LocusCursor(const LocusSweepInfo& sweep, const LocusPicture& picture, RandomSource& random,
              const Texts& texts);

  bool Step(int points) override;
  bool SwitchCurve(int direction) override;
  bool PointAt(int x, int y) override;
  bool Pin() override;
  bool Command(char key) override;
  std::vector<std::string> Lines() const override;
  std::vector<std::string> Hint() const override;
  void DrawMarker(Framebuffer& copy) const override;

 private:
  bool MoveTo(int branch, int step, double along);
  void Mark(Complex s, std::string label);
  void FollowNearest(Complex s);
  bool JumpToCrossing();
  bool JumpToBreakPoint();
  const LocusReadouts& Special();
  void MarkPoint(Framebuffer& copy, Complex s, std::uint8_t colour, bool cross) const;

  LocusSweepInfo sweep_;
  LocusRanges ranges_;
  LocusBranches branches_;
  RandomSource& random_;
  const Texts& texts_;
  std::optional<LocusReadouts> special_;  // found at the first request
  bool active_ = false;
  int branch_ = 0, step_ = 0;
  double along_ = 0;
  int crossing_ = -1, breakPoint_ = -1;  // the last one jumped to
  std::string label_;                    // what the marked point is, when jumped to
  LocusPointReadout at_;
  PinnedPoints<LocusPointReadout> pins_;
};

}  // namespace talpore
