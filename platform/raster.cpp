/*
 * Draws lines and filled bars in one colour on a Framebuffer. Horizontal and vertical lines become
 * pixel runs clipped to the surface, three side by side when thick, and a bar is a stack of
 * horizontal runs. Slanted lines take an integer Bresenham walk, after a cut to the surface's
 * margin when they are very long or start or end far away.
 */
#include "platform/raster.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <utility>

namespace talpore {
namespace {

constexpr int kW = Framebuffer::kWidth;
constexpr int kH = Framebuffer::kHeight;
// Lines longer than this are first cut to a margin around the surface, so a wild end point
// costs no more than a line across the screen.
constexpr long long kLongestUnclipped = 4096;
// Checked for each end point besides the length, so a short slanted line at x = 2000000 is cut or
// dropped as well.
constexpr long long kFarCoordinate = 1 << 20;
constexpr double kMargin = 8;

// v + d without overflow; anything far off the surface stays far off it.
int Shifted(int v, int d) {
  return int(std::clamp<long long>((long long)v + d, -(1 << 20), 1 << 20));
}

void HorizontalRun(Framebuffer& frame, int x1, int x2, int y, std::uint8_t colour) {
  // The run is clipped before any pixel is set, so set() never sees the overshoot and it has to be
  // noted here.
  if (y < 0 || y >= kH || std::min(x1, x2) < 0 || std::max(x1, x2) >= kW) frame.NoteOffSurface();
  if (y < 0 || y >= kH) return;
  const int from = std::max(std::min(x1, x2), 0);
  const int to = std::min(std::max(x1, x2), kW - 1);
  for (int x = from; x <= to; ++x) frame.set(x, y, colour);
}

void VerticalRun(Framebuffer& frame, int x, int y1, int y2, std::uint8_t colour) {
  if (x < 0 || x >= kW || std::min(y1, y2) < 0 || std::max(y1, y2) >= kH) frame.NoteOffSurface();
  if (x < 0 || x >= kW) return;
  const int from = std::max(std::min(y1, y2), 0);
  const int to = std::min(std::max(y1, y2), kH - 1);
  for (int y = from; y <= to; ++y) frame.set(x, y, colour);
}

// The error term decides after each pixel whether x, y or both advance. From (0,0) to (4,2) it
// starts at 4 - 2 = 2 and the walk sets (0,0), (1,0), (2,1), (3,1) and (4,2).
void Bresenham(Framebuffer& frame, int x1, int y1, int x2, int y2, bool thick,
               std::uint8_t colour) {
  const long long dx = std::llabs((long long)x2 - x1), dy = std::llabs((long long)y2 - y1);
  const int sx = x1 < x2 ? 1 : -1, sy = y1 < y2 ? 1 : -1;
  const bool xMajor = dx >= dy;
  long long error = dx - dy;
  int x = x1, y = y1;
  for (;;) {
    frame.set(x, y, colour);
    if (thick) {
      frame.set(xMajor ? x : x - 1, xMajor ? y - 1 : y, colour);
      frame.set(xMajor ? x : x + 1, xMajor ? y + 1 : y, colour);
    }
    // Tested after drawing, so the last pixel is set too, and a cut segment whose ends round to
    // the same pixel still leaves one.
    if (x == x2 && y == y2) break;
    const long long twice = 2 * error;
    if (twice > -dy) {
      error -= dy;
      x += sx;
    }
    if (twice < dx) {
      error += dx;
      y += sy;
    }
  }
}

// Liang-Barsky cut of the segment to the surface plus a margin; false when it misses it.
bool CutToMargin(double& x1, double& y1, double& x2, double& y2) {
  // Each edge gives a parameter t along the segment: the largest entering t and the smallest
  // leaving t bound the part that is kept. With x from -1000 to 1000, the left edge gives -992 /
  // -2000 = 0.496, which is x = -8.
  const double dx = x2 - x1, dy = y2 - y1;
  double enter = 0, leave = 1;
  const double p[4] = {-dx, dx, -dy, dy};
  const double q[4] = {x1 + kMargin, kW - 1 + kMargin - x1, y1 + kMargin, kH - 1 + kMargin - y1};
  for (int i = 0; i < 4; ++i) {
    if (p[i] == 0) {
      if (q[i] < 0) return false;
      continue;
    }
    const double t = q[i] / p[i];
    if (p[i] < 0)
      enter = std::max(enter, t);
    else
      leave = std::min(leave, t);
  }
  if (enter > leave) return false;
  // Both new ends are measured from the original start, which the next two assignments overwrite.
  const double ox = x1, oy = y1;
  x1 = ox + enter * dx;
  y1 = oy + enter * dy;
  x2 = ox + leave * dx;
  y2 = oy + leave * dy;
  return true;
}

}  // namespace

void RasterLine(Framebuffer& frame, int x1, int y1, int x2, int y2, int thickness,
                std::uint8_t colour) {
  const bool thick = thickness == 3;
  // Coinciding end points are caught here, so a single point is a run of one pixel, or three
  // stacked ones when thick.
  if (y1 == y2) {
    for (int d = thick ? -1 : 0; d <= (thick ? 1 : 0); ++d)
      HorizontalRun(frame, x1, x2, Shifted(y1, d), colour);
    return;
  }
  if (x1 == x2) {
    for (int d = thick ? -1 : 0; d <= (thick ? 1 : 0); ++d)
      VerticalRun(frame, Shifted(x1, d), y1, y2, colour);
    return;
  }
  const long long length = std::max(std::llabs((long long)x2 - x1), std::llabs((long long)y2 - y1));
  const auto far = [](int v) { return std::abs((long long)v) > kFarCoordinate; };
  if (length > kLongestUnclipped || far(x1) || far(y1) || far(x2) || far(y2)) {
    double ax = x1, ay = y1, bx = x2, by = y2;
    // Only a line that leaves the surface is ever this long.
    frame.NoteOffSurface();
    if (!CutToMargin(ax, ay, bx, by)) return;
    x1 = int(std::lround(ax));
    y1 = int(std::lround(ay));
    x2 = int(std::lround(bx));
    y2 = int(std::lround(by));
  }
  Bresenham(frame, x1, y1, x2, y2, thick, colour);
}

void RasterBar(Framebuffer& frame, int x1, int y1, int x2, int y2, std::uint8_t colour) {
  // Rows outside are cut off below and never reach HorizontalRun, so it could only note an
  // overshoot in x.
  if (std::min(y1, y2) < 0 || std::max(y1, y2) >= kH) frame.NoteOffSurface();
  const int top = std::max(std::min(y1, y2), 0);
  const int bottom = std::min(std::max(y1, y2), kH - 1);
  for (int y = top; y <= bottom; ++y) HorizontalRun(frame, x1, x2, y, colour);
}

}  // namespace talpore
