// Random lines, bars and texts, also far beyond the edges: nothing is written outside the
// surface, and what lands on it is where it belongs.
#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <random>

#include "platform/raster.h"
#include "platform/raster_text.h"
#include "tests/platform/graphics_test_support.h"

namespace talpore {
namespace {

using testing::FencedFramebuffer;

// The engines below have fixed seeds, so with the same standard library a failing round comes back
// on every run. The bar test takes a third of these rounds because it compares the whole surface
// each time.
constexpr int kRounds = 300;

int Coordinate(std::mt19937& random) {
  // Half far away, half around the edges, where clipping decides.
  if (random() % 2) return std::uniform_int_distribution<int>(-10000, 10000)(random);
  // Used for x and y alike, so this reaches a little past the left, top and right edges and up to
  // 181 rows below the last one, 479.
  return std::uniform_int_distribution<int>(-20, 660)(random);
}

TEST(GraphicsProperty, RandomLinesStayOnTheSurfaceAndOnTheirLine) {
  std::mt19937 random(20261222);
  for (int round = 0; round < kRounds; ++round) {
    // Declarators in one declaration are evaluated left to right, so the draws keep a fixed order;
    // as arguments of one call they would not.
    const int x1 = Coordinate(random), y1 = Coordinate(random);
    const int x2 = Coordinate(random), y2 = Coordinate(random);
    const int thickness = random() % 2 ? 3 : 1;
    SCOPED_TRACE(::testing::Message()
                 << x1 << "," << y1 << " - " << x2 << "," << y2 << " t" << thickness);
    auto fenced = std::make_unique<FencedFramebuffer>();
    RasterLine(fenced->frame, x1, y1, x2, y2, thickness, 14);
    ASSERT_TRUE(fenced->GuardsIntact());
    const double dx = x2 - x1, dy = y2 - y1;
    // The offset is measured along the shorter axis, where a line has one ideal value per step.
    // From 0,0 to 10,5 the ideal y at x = 4 is 2, so a pixel at 4,3 is off by 1 and passes, while
    // 4,4 is off by 2 and passes only with thickness 3.
    const bool xMajor = std::abs(dx) >= std::abs(dy);
    // Lines cut to the screen may be a pixel off the ideal one; thick ones one more.
    const double allowed = 1.0 + (thickness == 3 ? 1.0 : 0.0);
    int wrong = 0;
    for (auto [x, y] : testing::LitPixels(fenced->frame)) {
      // A single point has no slope to measure against, so only the guard check applies to it.
      if (dx == 0 && dy == 0) continue;
      const double off = xMajor ? y - (y1 + dy * (x - x1) / dx) : x - (x1 + dx * (y - y1) / dy);
      // The small margin keeps floating-point error from failing a pixel that is off by exactly
      // the allowed distance.
      wrong += std::abs(off) > allowed + 1e-9;
    }
    EXPECT_EQ(wrong, 0);
  }
}

TEST(GraphicsProperty, ExtremeEndPointsFinishAndStayOnTheSurface) {
  // Differences between these values can exceed the range of int, and stepping through every pixel
  // of such a line would take billions of steps.
  const int far[] = {INT_MIN, -2000000000, -1, 0, 320, 639, 640, 2000000000, INT_MAX};
  for (int x1 : far)
    for (int y2 : far) {
      auto fenced = std::make_unique<FencedFramebuffer>();
      RasterLine(fenced->frame, x1, INT_MIN, INT_MAX, y2, 3, 12);
      RasterLine(fenced->frame, x1, 240, 320, y2, 1, 12);
      RasterBar(fenced->frame, x1, INT_MIN, INT_MAX, y2, 3);
      EXPECT_TRUE(fenced->GuardsIntact());
    }
}

TEST(GraphicsProperty, RandomBarsCoverExactlyTheirClippedRectangle) {
  std::mt19937 random(7);
  for (int round = 0; round < kRounds / 3; ++round) {
    const int x1 = Coordinate(random), y1 = Coordinate(random);
    const int x2 = Coordinate(random), y2 = Coordinate(random);
    auto fenced = std::make_unique<FencedFramebuffer>();
    RasterBar(fenced->frame, x1, y1, x2, y2, 3);
    ASSERT_TRUE(fenced->GuardsIntact());
    int wrong = 0;
    for (int y = 0; y < Framebuffer::kHeight; ++y)
      for (int x = 0; x < Framebuffer::kWidth; ++x) {
        // Corners may come in either order and both belong to the bar: x1 = 5, x2 = 2 covers
        // columns 2 to 5.
        const bool inside = x >= std::min(x1, x2) && x <= std::max(x1, x2) &&
                            y >= std::min(y1, y2) && y <= std::max(y1, y2);
        wrong += fenced->frame.get(x, y) != (inside ? 3 : 0);
      }
    EXPECT_EQ(wrong, 0) << x1 << "," << y1 << " - " << x2 << "," << y2;
  }
}

// Text ink stays within its box (plus the stroked font's brackets and descenders).
TEST(GraphicsProperty, RandomTextsStayInTheirBox) {
  std::mt19937 random(11);
  // Includes a UTF-8 lead byte with nothing after it and an empty text.
  const char* texts[] = {
      "Guadagno [dB]", "X", "O", "\u2219", " 1.000E-01", "Argomento [\u00B0] \u00E8", "\xC3", ""};
  constexpr int kSlack = 3;
  for (int round = 0; round < kRounds; ++round) {
    TextStyle style;
    style.font = random() % 2 ? GraphicsFont::SmallStroked : GraphicsFont::Bitmap8x8;
    style.direction = random() % 2 ? TextDirection::Vertical : TextDirection::Horizontal;
    style.size = int(random() % 4);
    style.horizontal = random() % 2 ? HorizontalJustify::Centre : HorizontalJustify::Left;
    style.vertical = random() % 2 ? VerticalJustify::Centre : VerticalJustify::Top;
    std::string bytes = texts[random() % std::size(texts)];
    if (random() % 4 == 0) {  // arbitrary bytes, malformed UTF-8 included
      bytes.clear();
      for (int n = int(random() % 12); n > 0; --n) bytes += char(random() % 256);
    }
    const std::u32string text = DecodeChartText(bytes);
    const int x = Coordinate(random), y = Coordinate(random);
    auto fenced = std::make_unique<FencedFramebuffer>();
    RasterText(fenced->frame, style, x, y, text, 15);
    ASSERT_TRUE(fenced->GuardsIntact());
    const bool vertical = style.direction == TextDirection::Vertical;
    const int along = TextAdvance(style, text), across = TextLineHeight(style);
    const int boxWidth = vertical ? across : along, boxHeight = vertical ? along : across;
    // Halving drops the remainder: a box 45 wide centred at 100 spans columns 78 to 122.
    const int left = x - (style.horizontal == HorizontalJustify::Centre ? boxWidth / 2 : 0);
    const int top = y - (style.vertical == VerticalJustify::Centre ? boxHeight / 2 : 0);
    // Slack applies only across the writing direction; along it, ink must keep within the advance.
    const int slackX = vertical ? kSlack : 0, slackY = vertical ? 0 : kSlack;
    int outside = 0;
    for (auto [px, py] : testing::LitPixels(fenced->frame))
      outside += px < left - slackX || px >= left + boxWidth + slackX || py < top - slackY ||
                 py >= top + boxHeight + slackY;
    EXPECT_EQ(outside, 0) << "at " << x << "," << y;
  }
}

}  // namespace
}  // namespace talpore
