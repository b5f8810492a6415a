// The four charts painted on an in-memory graphics screen.
#include <gtest/gtest.h>

#include <algorithm>
#include <random>

#include "frequency/frequency_charts.h"
#include "frequency/frequency_response.h"
#include "platform/console.h"
#include "platform/graphics.h"
#include "platform/keys.h"

namespace talpore {
namespace {

class DiscardedChart final : public ChartDisplay {
 public:
  void ShowAndWait(const Framebuffer&, Console&) override {}
};

bool InsideAFrame(int x, int y) {
  const bool upper = y >= 15 && y <= 225, lower = y >= 255 && y <= 465;
  const bool left = x >= 30 && x <= 310, right = x >= 350 && x <= 630;
  return (upper || lower) && (left || right);
}

Framebuffer Paint(const SystemModel& model) {
  ScriptedKeys keys("");
  Console console(keys);
  DiscardedChart display;
  Graphics graphics(display, console);
  graphics.OpenGraphics();
  PaintFrequencyCharts(graphics, model);
  return graphics.framebuffer();
}

// Curves whose values lie far outside the scales (extremes that do not hold them) are cut
// at the frame: no curve pixel lands outside the four frames.
TEST(ChartPainting, CurvesOutsideTheirScalesAreClippedToTheFrames) {
  std::mt19937 random(11);
  std::uniform_real_distribution<double> decibels(-1000, 1000), phase(-6.28, 6.28);
  SystemModel model;
  model.freqMinPulsation = 0.1;
  model.freqDecades = 3;
  model.freqMaxPulsation = 100;
  model.freqPointCount = 300;
  for (int i = 1; i <= 300; ++i) {
    model.freqPulsation[i] = (i == 1 || i == 300) ? (i == 1 ? 1E-9 : 1E9) : 0.1 + i * 0.33;
    model.freqMagnitudeDb[i] = decibels(random);
    model.freqPhase[i] = phase(random);
  }
  model.freqMagnitudeDbMin = -5;
  model.freqMagnitudeDbMax = 5;
  model.freqPhaseMin = -0.1;
  model.freqPhaseMax = 0.1;
  model.freqMagnitudeMax = 0.2;
  const Framebuffer frame = Paint(model);
  int inside = 0;
  for (int y = 0; y < Framebuffer::kHeight; ++y) {
    for (int x = 0; x < Framebuffer::kWidth; ++x) {
      if (frame.get(x, y) != 14) continue;
      ASSERT_TRUE(InsideAFrame(x, y)) << x << "," << y;
      ++inside;
    }
  }
  EXPECT_GT(inside, 1000);
}

// The unit circle is drawn only for R >= 1: for R = 1 it touches the top and bottom
// sides, for R = 10 its radius is a tenth of the half-height.
TEST(ChartPainting, UnitCircleOnlyWhenTheRadiusReachesOne) {
  struct Case {
    double magnitudeMax;
    int minPixels, maxPixels;
  };
  for (const Case c : {Case{0.3, 0, 0}, Case{0.8, 500, 900}, Case{10, 40, 90}}) {
    SystemModel model;
    model.freqPointCount = 0;
    model.freqMagnitudeDbMin = -20;
    model.freqMagnitudeDbMax = -10;
    model.freqPhaseMin = -1;
    model.freqPhaseMax = 0.5;
    model.freqMagnitudeMax = c.magnitudeMax;
    const Framebuffer frame = Paint(model);
    int circle = 0, top = 1000, bottom = 0;
    for (int y = 255; y <= 465; ++y) {
      for (int x = 32; x <= 308; ++x) {
        if (x == 170 || y == 360 || frame.get(x, y) != 9) continue;
        ++circle;
        top = std::min(top, y);
        bottom = std::max(bottom, y);
      }
    }
    EXPECT_GE(circle, c.minPixels) << c.magnitudeMax;
    EXPECT_LE(circle, c.maxPixels) << c.magnitudeMax;
    if (c.magnitudeMax == 0.8) {
      EXPECT_EQ(top, 255);
      EXPECT_EQ(bottom, 465);
    }
    if (c.magnitudeMax == 10) {
      EXPECT_NEAR(top, 360 - 10, 1);
      EXPECT_NEAR(bottom, 360 + 10, 1);
    }
  }
}

// The 0 dB line of the Bode gain chart is drawn only when the scale spans 0 strictly.
TEST(ChartPainting, ZeroDecibelLineOnlyWhenTheScaleCrossesZero) {
  struct Case {
    double dbMin, dbMax;
    int zeroLineY;  // 0 when there is none
  };
  for (const Case c : {Case{-3, -1, 120}, Case{20, 40, 0}, Case{-25, -15, 0}, Case{-35, 5, 57}}) {
    SystemModel model;
    model.freqPointCount = 0;
    model.freqMagnitudeDbMin = c.dbMin;
    model.freqMagnitudeDbMax = c.dbMax;
    model.freqPhaseMin = -1;
    model.freqPhaseMax = -0.5;
    model.freqMagnitudeMax = 0.3;
    const Framebuffer frame = Paint(model);
    int blueRows = 0, blueY = 0;
    for (int y = 17; y <= 223; ++y) {
      if (frame.get(200, y) == 9) ++blueRows, blueY = y;
    }
    EXPECT_EQ(blueRows, c.zeroLineY ? 1 : 0) << c.dbMin;
    EXPECT_EQ(blueY, c.zeroLineY) << c.dbMin;
    for (int x = 32; c.zeroLineY && x <= 308; ++x) {
      ASSERT_EQ(frame.get(x, c.zeroLineY), 9) << x;
    }
  }
}

}  // namespace
}  // namespace talpore
