/*
 * Holds what chart cursors share whatever the chart: ApplyCursorKey turns a key into one call on
 * the ChartCursor and passes its answer back, while GridPointBeyond and SegmentHit do the
 * arithmetic for stepping and pointing. SegmentHit gathers its best result over successive
 * Consider calls, so a new search needs a fresh one.
 */
#include "platform/chart_cursor.h"

#include <cmath>

#include "platform/raster.h"

namespace talpore {
namespace {

constexpr int kFarStep = 10;  // grid points a Shift-arrow moves

}  // namespace

bool ApplyCursorKey(ChartCursor& cursor, const Key& key) {
  if (key.kind == KeyKind::Arrow) {
    switch (key.arrow) {
      case ArrowKey::Left:
        return cursor.Step(key.shift ? -kFarStep : -1);
      case ArrowKey::Right:
        return cursor.Step(key.shift ? kFarStep : 1);
      case ArrowKey::Up:
        return cursor.SwitchCurve(1);
      case ArrowKey::Down:
        return cursor.SwitchCurve(-1);
    }
    return false;
  }
  if (key.kind != KeyKind::Char) return false;
  if (key.byte == ' ') return cursor.Pin();
  if (key.byte >= 'A' && key.byte <= 'Z') return cursor.Command(char(key.byte - 'A' + 'a'));
  if (key.byte >= 'a' && key.byte <= 'z') return cursor.Command(key.byte);
  return false;
}

// From halfway between points 4 and 5, one step goes to 5 or back to 4; from exactly on 5 (index
// 4, along 1) it goes to 6 or 4. The result is not limited to the curve's range, so that is left
// to the caller.
int GridPointBeyond(int index, double along, int points) {
  constexpr double kOnPoint = 1e-9;
  if (points == 0) return index;
  const bool onIndex = along <= kOnPoint, onNext = along >= 1 - kOnPoint;
  if (points > 0) return (onNext ? index + 2 : index + 1) + points - 1;
  return (onNext || !onIndex ? index : index - 1) + points + 1;
}

std::string ReadoutRecordLine(const std::vector<std::string>& lines) {
  std::string line;
  for (const std::string& part : lines) line += (line.empty() ? "" : " | ") + part;
  return line;
}

void SegmentHit::Consider(int index, double ax, double ay, double bx, double by, double x,
                          double y) {
  const double dx = bx - ax, dy = by - ay;
  const double length2 = dx * dx + dy * dy;
  // Projects the pixel on the segment's line, to be held to its ends next; a segment of length
  // zero counts as its start point.
  double t = length2 > 0 ? ((x - ax) * dx + (y - ay) * dy) / length2 : 0.0;
  t = t < 0 ? 0 : t > 1 ? 1 : t;
  const double d = std::hypot(ax + t * dx - x, ay + t * dy - y);
  if (!std::isfinite(d)) return;
  // While segment is -1 the initial distance 0 means nothing, so the first finite offer is taken.
  // Later ones must be strictly nearer.
  if (segment < 0 || d < distance) {
    segment = index;
    along = t;
    distance = d;
  }
}

Framebuffer MarkedChart(const Framebuffer& chart, const ChartCursor& cursor) {
  Framebuffer copy = chart;
  cursor.DrawMarker(copy);
  return copy;
}

void DrawSquareMarker(Framebuffer& frame, int x, int y, int r, std::uint8_t colour) {
  RasterLine(frame, x - r, y - r, x + r, y - r, 1, colour);
  RasterLine(frame, x + r, y - r, x + r, y + r, 1, colour);
  RasterLine(frame, x + r, y + r, x - r, y + r, 1, colour);
  RasterLine(frame, x - r, y + r, x - r, y - r, 1, colour);
}

void DrawCrossMarker(Framebuffer& frame, int x, int y, int r, std::uint8_t colour) {
  RasterLine(frame, x - r, y, x + r, y, 1, colour);
  RasterLine(frame, x, y - r, x, y + r, 1, colour);
}

}  // namespace talpore
