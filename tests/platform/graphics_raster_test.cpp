// Lines and bars: which pixels they light, in every direction and at both thicknesses.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>

#include "platform/raster.h"
#include "tests/platform/graphics_test_support.h"

namespace talpore {
namespace {

using testing::LitPixels;
using testing::PixelSet;

struct Segment {
  int x1, y1, x2, y2;
};

PixelSet Thin(const Segment& s) {
  Framebuffer frame;
  RasterLine(frame, s.x1, s.y1, s.x2, s.y2, 1, 14);
  return LitPixels(frame);
}

PixelSet Thick(const Segment& s) {
  Framebuffer frame;
  RasterLine(frame, s.x1, s.y1, s.x2, s.y2, 3, 12);
  return LitPixels(frame);
}

// From the centre of the screen to every octant, the axes and both diagonals.
const Segment kDirections[] = {
    {320, 240, 360, 240}, {320, 240, 280, 240}, {320, 240, 320, 270}, {320, 240, 320, 210},
    {320, 240, 345, 265}, {320, 240, 295, 215}, {320, 240, 345, 215}, {320, 240, 295, 265},
    {320, 240, 360, 253}, {320, 240, 280, 253}, {320, 240, 360, 227}, {320, 240, 280, 227},
    {320, 240, 333, 280}, {320, 240, 333, 200}, {320, 240, 307, 280}, {320, 240, 307, 200},
    {320, 240, 320, 240}, {0, 0, 639, 479},     {639, 0, 0, 479},     {5, 470, 600, 3},
};

// A thin line lights one pixel per step along its major axis, each within half a pixel of
// the ideal line, both end points included.
TEST(GraphicsLine, ThinLineFollowsTheIdealLineInEveryDirection) {
  for (const Segment& s : kDirections) {
    SCOPED_TRACE(::testing::Message() << s.x1 << "," << s.y1 << " - " << s.x2 << "," << s.y2);
    const PixelSet lit = Thin(s);
    const int dx = s.x2 - s.x1, dy = s.y2 - s.y1;
    const bool xMajor = std::abs(dx) >= std::abs(dy);
    EXPECT_EQ(int(lit.size()), std::max(std::abs(dx), std::abs(dy)) + 1);
    EXPECT_TRUE(lit.count({s.x1, s.y1}));
    EXPECT_TRUE(lit.count({s.x2, s.y2}));
    std::set<int> majors;
    for (auto [x, y] : lit) {
      majors.insert(xMajor ? x : y);
      const double deviation = xMajor ? y - (s.y1 + double(dy) * (x - s.x1) / dx)
                                      : x - (s.x1 + double(dx) * (y - s.y1) / dy);
      if (dx != 0 || dy != 0) {
        EXPECT_LE(std::abs(deviation), 0.5 + 1e-9) << x << "," << y;
      }
    }
    EXPECT_EQ(majors.size(), lit.size());  // never two pixels on one step
  }
}

// The widening rule: each pixel of the thin line gains its neighbours across the minor
// axis (above and below for mostly horizontal lines, left and right for steep ones).
TEST(GraphicsLine, ThickLineWidensAcrossTheMinorAxis) {
  for (const Segment& s : kDirections) {
    SCOPED_TRACE(::testing::Message() << s.x1 << "," << s.y1 << " - " << s.x2 << "," << s.y2);
    const bool xMajor = std::abs(s.x2 - s.x1) >= std::abs(s.y2 - s.y1);
    PixelSet expected;
    for (auto [x, y] : Thin(s))
      for (int d = -1; d <= 1; ++d) {
        const testing::Pixel p = xMajor ? testing::Pixel{x, y + d} : testing::Pixel{x + d, y};
        if (p.first >= 0 && p.first < 640 && p.second >= 0 && p.second < 480) expected.insert(p);
      }
    EXPECT_EQ(Thick(s), expected);
  }
}

TEST(GraphicsLine, ThickLinePixelsPinned) {
  auto block = [](int xFrom, int xTo, int yFrom, int yTo) {
    PixelSet pixels;
    for (int x = xFrom; x <= xTo; ++x)
      for (int y = yFrom; y <= yTo; ++y) pixels.insert({x, y});
    return pixels;
  };
  EXPECT_EQ(Thick({10, 20, 14, 20}), block(10, 14, 19, 21));
  EXPECT_EQ(Thick({14, 20, 10, 20}), block(10, 14, 19, 21));
  EXPECT_EQ(Thick({10, 24, 10, 20}), block(9, 11, 20, 24));
  PixelSet diagonal;
  for (int k = 0; k <= 3; ++k)
    for (int d = -1; d <= 1; ++d) diagonal.insert({100 + k, 100 + k + d});
  EXPECT_EQ(Thick({100, 100, 103, 103}), diagonal);
  // A frame side on the screen edge keeps its two inner rows.
  EXPECT_EQ(Thick({0, 0, 639, 0}), block(0, 639, 0, 1));
}

TEST(GraphicsLine, OtherThicknessesDrawThinLines) {
  const Segment s{10, 10, 50, 30};
  Framebuffer frame;
  RasterLine(frame, s.x1, s.y1, s.x2, s.y2, 2, 14);
  EXPECT_EQ(LitPixels(frame), Thin(s));
}

struct BarCase {
  int x1, y1, x2, y2;
  int left, top, right, bottom;  // the lit rectangle, clipped to the screen
};

TEST(GraphicsBar, CoversExactlyItsPixelsCornersIncluded) {
  const BarCase cases[] = {
      {80, 30, 600, 450, 80, 30, 600, 450},
      {600, 450, 80, 30, 80, 30, 600, 450},
      {600, 30, 80, 450, 80, 30, 600, 450},
      {80, 450, 600, 30, 80, 30, 600, 450},
      {7, 9, 7, 9, 7, 9, 7, 9},
      {3, 5, 12, 5, 3, 5, 12, 5},
      {-20, -5, 10, 4, 0, 0, 10, 4},
      {630, 470, 700, 900, 630, 470, 639, 479},
      {-10000, -10000, 10000, 10000, 0, 0, 639, 479},
  };
  for (const BarCase& c : cases) {
    SCOPED_TRACE(::testing::Message() << c.x1 << "," << c.y1 << " - " << c.x2 << "," << c.y2);
    Framebuffer frame;
    RasterBar(frame, c.x1, c.y1, c.x2, c.y2, 3);
    int wrong = 0;
    for (int y = 0; y < Framebuffer::kHeight; ++y)
      for (int x = 0; x < Framebuffer::kWidth; ++x) {
        const bool inside = x >= c.left && x <= c.right && y >= c.top && y <= c.bottom;
        wrong += frame.get(x, y) != (inside ? 3 : 0);
      }
    EXPECT_EQ(wrong, 0);
  }
}

TEST(GraphicsBar, WhollyOffScreenLightsNothing) {
  Framebuffer frame;
  RasterBar(frame, -50, 10, -1, 20, 3);
  RasterBar(frame, 640, 10, 700, 20, 3);
  RasterBar(frame, 10, 480, 20, 481, 3);
  RasterLine(frame, -5, -3, -100, -90, 3, 3);
  RasterLine(frame, 0, 481, 639, 481, 3, 3);
  EXPECT_TRUE(LitPixels(frame).empty());
}

}  // namespace
}  // namespace talpore
