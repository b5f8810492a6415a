/*
 * Keeps two things in step: a grid position (branch, swept step and fraction towards the next
 * step) from which the keys move, and the readout of the marked point, which is computed afresh at
 * each mark. Steps, curve switches and mouse hits set the position first and derive the point from
 * it; jumps to crossings and break points mark an exact point first and then look for the nearest
 * position. Lines and DrawMarker only read this state, and show no readout until something is
 * marked.
 */
#include "locus/locus_cursor.h"

#include <algorithm>
#include <cmath>

#include "numeric/portable_math.h"
#include "screens/readout_text.h"

namespace talpore {
namespace {

constexpr int kMarkerRadius = 4;
// Must equal the frame in locus_chart.cpp: mouse hits are measured with these numbers, while
// markers are placed through ToPlotPoint.
constexpr int kLeft = 80, kTop = 30, kRight = 600, kBottom = 450;

// The chart's mapping without its rounding, for the distances to the mouse.
double ScreenX(const LocusRanges& r, double x) {
  return (x - r.xMin) * 520 / (r.xMax - r.xMin) + kLeft;
}
double ScreenY(const LocusRanges& r, double y) {
  return (y - r.yMin) * (-420) / (r.yMax - r.yMin) + kBottom;
}

TextId BreakKindText(BreakKind kind) {
  switch (kind) {
    case BreakKind::kBreakAway:
      return TextId::LocusReadoutBreakAway;
    case BreakKind::kBreakIn:
      return TextId::LocusReadoutBreakIn;
    case BreakKind::kMeeting:
      break;
  }
  // Reached through the break for kMeeting, and by any value outside the enumeration, so the
  // function always returns a text.
  return TextId::LocusReadoutMeeting;
}

}  // namespace

// Ranges and branches are worked out once and the picture itself is not kept. The random source
// and the texts are held by reference and must outlive the cursor.
LocusCursor::LocusCursor(const LocusSweepInfo& sweep, const LocusPicture& picture,
                         RandomSource& random, const Texts& texts)
    : sweep_(sweep),
      ranges_(ComputeLocusRanges(picture)),
      branches_(TrackLocusBranches(picture.re, picture.im, picture.counts)),
      random_(random),
      texts_(texts) {}

// Computed on the first `c` or `b` and kept, since the plant, sign and largest gain do not change
// during the cursor's life.
const LocusReadouts& LocusCursor::Special() {
  if (!special_) special_ = ComputeLocusReadouts(sweep_.plant, sweep_.sign, sweep_.maxGain);
  return *special_;
}

// The exact pole of the branch at the gain between step and step + 1.
bool LocusCursor::MoveTo(int branch, int step, double along) {
  if (branches_.branchCount < 1) return false;
  branch_ = std::clamp(branch, 0, branches_.branchCount - 1);
  step_ = std::clamp(step, 0, kLocusSteps);
  // The last step has no successor, so its fraction is forced to 0 and the gain cannot pass the
  // end of the sweep.
  along_ = step_ < kLocusSteps ? std::clamp(along, 0.0, 1.0) : 0.0;
  const auto& here = branches_.points[step_][branch_];
  Complex near = here;
  // A straight-line estimate between the two swept points tells the root search which branch is
  // meant. If the branch is absent at the next step, the estimate stays at the present point.
  if (along_ > 0 && branches_.present[step_ + 1][branch_]) {
    const auto& next = branches_.points[step_ + 1][branch_];
    near = {here.re + along_ * (next.re - here.re), here.im + along_ * (next.im - here.im)};
  }
  // With sign -1, gain step 0.5, step 10 and fraction 0.4 the gain is (-10 - 0.4) * 0.5 = -5.2.
  const Real gain = (step_ * sweep_.sign + along_ * sweep_.sign) * sweep_.gainStep;
  Mark(LocusPointAtGain(sweep_.plant, gain, near, random_), "");
  return true;
}

void LocusCursor::Mark(Complex s, std::string label) {
  at_ = ReadLocusAt(sweep_.plant, s, random_);
  label_ = std::move(label);
  active_ = true;
}

// After a jump the arrows go on from the swept point nearest the marked one.
void LocusCursor::FollowNearest(Complex s) {
  double best = INFINITY;
  for (int k = 0; k <= kLocusSteps; ++k) {
    for (int j = 0; j < branches_.branchCount; ++j) {
      if (!branches_.present[k][j]) continue;
      const double d = portable::Hypot(branches_.points[k][j].re - s.re, branches_.points[k][j].im - s.im);
      if (d < best) best = d, branch_ = j, step_ = k, along_ = 0;
    }
  }
}

bool LocusCursor::Step(int points) {
  int to = std::clamp(GridPointBeyond(step_, along_, points), 0, kLocusSteps);
  // A branch gone to infinity at a step (inverse locus, equal degrees) is passed over.
  const int direction = points < 0 ? -1 : 1;
  // The search goes on in the direction of travel: if step 8 is absent and step 9 present, a move
  // up to 8 ends on 9. If the last step that way is absent too, the cursor stays where it was.
  while (!branches_.present[to][branch_] && to + direction >= 0 && to + direction <= kLocusSteps)
    to += direction;
  if (!branches_.present[to][branch_]) return false;
  return MoveTo(branch_, to, 0);
}

bool LocusCursor::SwitchCurve(int direction) {
  const int n = branches_.branchCount;
  if (n < 1) return false;
  for (int tried = 1; tried <= n; ++tried) {
    // The double remainder keeps the index in 0..n-1 for negative sums: with n = 3, branch 0 and
    // direction -1 it gives 2. The last try is the current branch itself.
    const int j = ((branch_ + direction * tried) % n + n) % n;
    if (branches_.present[step_][j]) return MoveTo(j, step_, 0);
  }
  return false;
}

bool LocusCursor::PointAt(int x, int y) {
  if (x < kLeft || x > kRight || y < kTop || y > kBottom) return false;
  SegmentHit hit;
  int hitBranch = -1;
  for (int j = 0; j < branches_.branchCount; ++j) {
    SegmentHit branch;
    for (int k = 0; k < kLocusSteps; ++k) {
      if (!branches_.present[k][j]) continue;
      const Complex a = branches_.points[k][j];
      // A missing next point shrinks the segment to its start, so the last point before a gap can
      // still be hit.
      const Complex b = branches_.present[k + 1][j] ? branches_.points[k + 1][j] : a;
      branch.Consider(k, ScreenX(ranges_, a.re), ScreenY(ranges_, a.im), ScreenX(ranges_, b.re),
                      ScreenY(ranges_, b.im), x, y);
    }
    // Each branch keeps its own best segment, and a later branch must be strictly nearer to
    // replace the hit.
    if (branch.segment >= 0 && (hitBranch < 0 || branch.distance < hit.distance))
      hit = branch, hitBranch = j;
  }
  if (hitBranch < 0) return false;
  return MoveTo(hitBranch, hit.segment, hit.along);
}

bool LocusCursor::Pin() {
  // The readout is empty until the first mark, so the current position is marked before it is
  // pinned.
  if (!active_) MoveTo(branch_, step_, along_);
  pins_.Pin(at_);
  return true;
}

bool LocusCursor::JumpToCrossing() {
  const LocusReadouts& r = Special();
  if (r.crossingCount == 0) {
    if (!active_) MoveTo(branch_, step_, along_);
    // Set after MoveTo, which clears the label. A point already marked stays, and only its label
    // changes.
    label_ = texts_(TextId::LocusReadoutNoCrossing);
    return true;
  }
  // The index starts at -1, so the first jump takes entry 0; with two crossings the order is 0, 1,
  // 0. Break points have their own index, so `b` does not disturb this one.
  crossing_ = (crossing_ + 1) % r.crossingCount;
  const AxisCrossing& c = r.crossings[crossing_];
  // The crossing itself, s = jw, not a root the finder left near it.
  Mark({0, c.pulsation},
       texts_(TextId::LocusReadoutCrossing,
              {std::to_string(crossing_ + 1), std::to_string(r.crossingCount),
               ReadoutNumber(c.gain), ReadoutNumber(c.pulsation)}));
  FollowNearest(at_.point);
  return true;
}

bool LocusCursor::JumpToBreakPoint() {
  const LocusReadouts& r = Special();
  if (r.breakPointCount == 0) {
    if (!active_) MoveTo(branch_, step_, along_);
    label_ = texts_(TextId::LocusReadoutNoBreakPoint);
    return true;
  }
  breakPoint_ = (breakPoint_ + 1) % r.breakPointCount;
  const BreakPoint& b = r.breakPoints[breakPoint_];
  // The point itself: there the pole is multiple, and the finder's copies only near it.
  Mark(b.point, texts_(BreakKindText(b.kind), {std::to_string(breakPoint_ + 1),
                                                std::to_string(r.breakPointCount)}));
  FollowNearest(at_.point);
  return true;
}

bool LocusCursor::Command(char key) {
  if (key == 'c') return JumpToCrossing();
  if (key == 'b') return JumpToBreakPoint();
  return false;
}

std::vector<std::string> LocusCursor::Lines() const {
  if (!active_) return {};
  std::vector<std::string> lines = LocusReadoutLines(at_, texts_);
  if (!label_.empty()) lines.insert(lines.begin(), label_);
  // Testing the second pin alone relies on the first being set whenever the second is.
  if (pins_.second) lines.push_back(LocusDifferenceLine(*pins_.first, *pins_.second, texts_));
  return lines;
}

std::vector<std::string> LocusCursor::Hint() const {
  return {std::string(texts_(TextId::LocusCursorKeys))};
}

void LocusCursor::MarkPoint(Framebuffer& copy, Complex s, std::uint8_t colour, bool cross) const {
  const auto p = ToPlotPoint(ranges_, s.re, s.im);
  if (!p) return;
  if (cross) {
    DrawCrossMarker(copy, p->x, p->y, kMarkerRadius, colour);
  } else {
    DrawSquareMarker(copy, p->x, p->y, kMarkerRadius, colour);
  }
}

void LocusCursor::DrawMarker(Framebuffer& copy) const {
  for (const auto& pin : {pins_.first, pins_.second})
    if (pin) MarkPoint(copy, pin->point, kPinColour, false);
  // Pins are drawn before this test and the cursor's square after the crosses, so the square stays
  // on top where they coincide.
  if (!active_) return;
  // Every closed-loop pole at the marked gain, on every branch.
  for (int j = 0; j < at_.poleCount; ++j) MarkPoint(copy, at_.poles[j], kAlsoColour, true);
  MarkPoint(copy, at_.point, kCursorColour, false);
}

}  // namespace talpore
