#pragma once
// A cursor over a chart while it is shown: keys move it, the mouse points it, and it
// reads out the marked point. The chart's own code implements it, since only that code
// knows the chart's scales and its analysis; hosts hand it keys and chart pixels
// (0..639, 0..479) and show its lines and its marker.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "platform/framebuffer.h"
#include "platform/keys.h"

namespace talpore {

class ChartCursor {
 public:
  virtual ~ChartCursor() = default;
  // Each returns true when the read-out changed.
  // Along the curve by `points` grid points (negative: backwards).
  virtual bool Step(int points) = 0;
  // To the next (+1) or the previous (-1) curve or branch.
  virtual bool SwitchCurve(int direction) = 0;
  // To the point of a curve nearest the chart pixel (x, y); false off every chart.
  virtual bool PointAt(int x, int y) = 0;
  // Pins the marked point; a second pin shows the differences, a third starts anew.
  virtual bool Pin() = 0;
  // A letter of this chart's own ('m', 'c', 'b'), in lower case.
  virtual bool Command(char key) {
    (void)key;
    return false;
  }
  // The read-out; empty until the cursor is first moved.
  virtual std::vector<std::string> Lines() const = 0;
  // This chart's own keys, for the window to show before the first move.
  virtual std::vector<std::string> Hint() const { return {}; }
  // The marker and the pinned points, drawn over a copy of the chart.
  virtual void DrawMarker(Framebuffer& copy) const = 0;
};

// <- -> one grid point, with Shift ten; up and down arrows the curves; Space pins; a letter
// goes to Command. True when the read-out changed.
bool ApplyCursorKey(ChartCursor& cursor, const Key& key);

// The read-out as one line of a NNNN.readout file: its lines joined by " | ".
std::string ReadoutRecordLine(const std::vector<std::string>& lines);

// The chart with the cursor's marker drawn over it.
Framebuffer MarkedChart(const Framebuffer& chart, const ChartCursor& cursor);

// Marker shapes, clipped to the surface: a hollow square of side 2r + 1, a cross of arms r.
void DrawSquareMarker(Framebuffer& frame, int x, int y, int r, std::uint8_t colour);
void DrawCrossMarker(Framebuffer& frame, int x, int y, int r, std::uint8_t colour);

// The nearest point of a set of segments to a pixel: which segment, how far along it
// (0..1) and how far away. Segments are offered one by one to Consider.
struct SegmentHit {
  int segment = -1;
  double along = 0;
  double distance = 0;
  void Consider(int index, double ax, double ay, double bx, double by, double x, double y);
};

inline constexpr std::uint8_t kCursorColour = 15;  // white
inline constexpr std::uint8_t kPinColour = 10;     // light green
inline constexpr std::uint8_t kAlsoColour = 0;     // black: the other poles, the step marks

// The grid point `points` steps from a cursor `along` (0..1) of the way from point
// `index` to the next: the first step goes to the nearest point strictly beyond it.
int GridPointBeyond(int index, double along, int points);

// Up to two pinned points of one chart.
template <typename Point>
struct PinnedPoints {
  std::optional<Point> first, second;
  void Pin(const Point& p) {
    if (!first || second) {
      first = p;
      second.reset();
    } else {
      second = p;
    }
  }
};

}  // namespace talpore
