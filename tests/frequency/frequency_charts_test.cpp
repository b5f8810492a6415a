// The recorded chart of 1/(s+1)^3 from 0.01 rad/s over 4 decades, checked pixel by pixel
// at the places the layout fixes. Expected positions are worked out here from the
// closed form of G(jw) and the chart mappings, independently of the drawing code.
#include <gtest/gtest.h>
#include <png.h>

#include <cmath>
#include <numbers>
#include <vector>

#include "platform/vga_palette.h"
#include "tests/frequency/frequency_keys.h"

namespace talpore::testing {
namespace {

constexpr int kBlack = 0, kCyan = 3, kLightBlue = 9, kLightRed = 12, kLightMagenta = 13,
              kYellow = 14, kWhite = 15;

class Picture {
 public:
  explicit Picture(const std::string& path) {
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_file(&image, path.c_str())) return;
    image.format = PNG_FORMAT_RGB;
    width_ = image.width;
    height_ = image.height;
    rgb_.resize(PNG_IMAGE_SIZE(image));
    if (!png_image_finish_read(&image, nullptr, rgb_.data(), 0, nullptr)) width_ = height_ = 0;
  }
  int width() const { return width_; }
  int height() const { return height_; }
  // The palette index of the pixel, or -1 for a colour outside the palette.
  int Colour(int x, int y) const {
    const std::uint8_t* p = &rgb_[(static_cast<std::size_t>(y) * width_ + x) * 3];
    for (int c = 0; c < 16; ++c) {
      if (kVgaPalette[c] == Rgb{p[0], p[1], p[2]}) return c;
    }
    return -1;
  }

 private:
  int width_ = 0, height_ = 0;
  std::vector<std::uint8_t> rgb_;
};

int Nearest(double v) { return static_cast<int>(std::lround(v)); }

// G(jw) = 1/(1 + jw)^3, its decibels and its phase in degrees (no jump on this range).
struct Value {
  double db, degrees, re, im;
};
Value ThirdOrderLag(double w) {
  const double magnitude = std::pow(1 + w * w, -1.5);
  const double phase = -3 * std::atan(w);
  return {20 * std::log10(magnitude), 57.296 * phase, magnitude * std::cos(phase),
          magnitude * std::sin(phase)};
}

// Scales of this chart: -120 to 0 dB gives -130..10, -268.3 to -1.7 degrees gives
// -270..10, and |G| just below 1 gives R = 1.
constexpr double kGainLow = -130, kGainHigh = 10, kPhaseLow = -270, kPhaseHigh = 10;

struct Drawn {
  ProgramRun run;
  Picture picture;
};

const Drawn& Chart() {
  static const Drawn drawn = [] {
    ProgramRun run = RunProgram(EnterFunction({"1"}, {"1", "3", "3", "1"}) + "2\n1\n0.01\n4\n" +
                                "\n" + "2\n1\n1\nN\n0\n0\n");
    Picture picture(run.charts.empty() ? std::string() : run.charts.front());
    return Drawn{std::move(run), std::move(picture)};
  }();
  return drawn;
}

TEST(FrequencyCharts, FramesSidesAndBackground) {
  const Drawn& d = Chart();
  ASSERT_EQ(d.run.exitCode, 0) << d.run.stdErr;
  ASSERT_EQ(d.run.charts.size(), 1u);
  const Picture& p = d.picture;
  ASSERT_EQ(p.width(), 640);
  ASSERT_EQ(p.height(), 480);
  struct Frame {
    int left, top, right, bottom;
  };
  for (const Frame f : {Frame{30, 15, 310, 225}, Frame{350, 15, 630, 225}, Frame{30, 255, 310, 465},
                        Frame{350, 255, 630, 465}}) {
    SCOPED_TRACE(f.left + f.top);
    for (const auto& [x, y] :
         {std::pair{f.left, f.top}, {f.right, f.top}, {f.left, f.bottom}, {f.right, f.bottom}}) {
      EXPECT_EQ(p.Colour(x, y), kLightRed) << x << "," << y;
    }
    // Each side is 3 pixels thick, centred on the frame's edge; inside it, the fill.
    const int midY = f.top + 100, midX = f.left + 5;
    for (int dx = -1; dx <= 1; ++dx) {
      EXPECT_EQ(p.Colour(f.left + dx, midY), kLightRed);
      EXPECT_EQ(p.Colour(f.right + dx, midY), kLightRed);
    }
    for (int dy = -1; dy <= 1; ++dy) {
      EXPECT_EQ(p.Colour(midX, f.top + dy), kLightRed);
      EXPECT_EQ(p.Colour(midX, f.bottom + dy), kLightRed);
    }
    EXPECT_EQ(p.Colour(f.left + 2, midY), kCyan);
    EXPECT_EQ(p.Colour(f.left - 2, midY), kBlack);
  }
  EXPECT_EQ(p.Colour(335, 240), kBlack);
  EXPECT_EQ(p.Colour(639, 0), kBlack);
  EXPECT_EQ(p.Colour(45, 200), kCyan);
}

TEST(FrequencyCharts, GridZeroLinesAndAxes) {
  const Picture& p = Chart().picture;
  // Bode gain: 14 steps of 10 dB, so level line k at 15 + 15k; its 0 dB line covers k = 1.
  EXPECT_EQ(p.Colour(45, 45), kLightRed);
  EXPECT_EQ(p.Colour(250, 30), kLightBlue);  // where the curve has left 0 dB
  // The decade line of 1 rad/s and the line of 2 * 0.01 rad/s.
  EXPECT_EQ(p.Colour(170, 200), kLightRed);
  EXPECT_EQ(p.Colour(30 + Nearest(70 * std::log10(2.0)), 200), kLightRed);
  EXPECT_EQ(p.Colour(40, 200), kCyan);
  // Bode phase: the 0 degree line 8 pixels below the top side.
  EXPECT_EQ(p.Colour(400, 23), kLightBlue);
  // Nyquist axes, and one chord end of the unit circle (R = 1).
  EXPECT_EQ(p.Colour(170, 300), kLightBlue);
  EXPECT_EQ(p.Colour(100, 360), kLightBlue);
  const double theta = 2 * std::numbers::pi * 37 / 100;
  EXPECT_EQ(p.Colour(Nearest((std::cos(theta) + 1.37) * (280 / 2.74) + 30),
                     Nearest((std::sin(theta) + 1) * (-210 / 2.0) + 465)),
            kLightBlue);
  // Nichols: 0 dB line, 10-degree level lines, 0 degree line.
  const int zeroDb = 465 + Nearest((0 - kGainLow) * (-210) / (kGainHigh - kGainLow));
  EXPECT_EQ(zeroDb, 270);
  EXPECT_EQ(p.Colour(365, zeroDb), kLightBlue);
  EXPECT_EQ(p.Colour(360, 400), kLightRed);
  EXPECT_EQ(p.Colour(620, 400), kLightBlue);
}

TEST(FrequencyCharts, CurvesPassThroughTheirGridPoints) {
  const Picture& p = Chart().picture;
  const double span = 0.434294 * std::log(100.0) - 0.434294 * std::log(0.01);
  for (const double w : {0.1, 1.0, 10.0}) {
    SCOPED_TRACE(w);
    const Value v = ThirdOrderLag(w);
    const double x = (0.434294 * std::log(w) - 0.434294 * std::log(0.01)) * (280 / span);
    EXPECT_EQ(p.Colour(Nearest(x + 30),
                       Nearest((v.db - kGainLow) * (-210 / (kGainHigh - kGainLow)) + 225)),
              kYellow);
    EXPECT_EQ(p.Colour(Nearest(x + 350),
                       Nearest((v.degrees - kPhaseLow) * (-210 / (kPhaseHigh - kPhaseLow)) + 225)),
              kYellow);
    EXPECT_EQ(p.Colour(Nearest((v.re + 1.37) * (280 / 2.74) + 30),
                       Nearest((v.im + 1) * (-210 / 2.0) + 465)),
              kYellow);
    EXPECT_EQ(p.Colour(350 + Nearest((v.degrees - kPhaseLow) * 280 / (kPhaseHigh - kPhaseLow)),
                       465 + Nearest((v.db - kGainLow) * (-210) / (kGainHigh - kGainLow))),
              kYellow);
  }
}

// Bounding box of the pixels of one colour inside a region.
struct Box {
  int left = 1 << 20, top = 1 << 20, right = -1, bottom = -1;
};
Box ColourBox(const Picture& p, int colour, int x1, int y1, int x2, int y2) {
  Box b;
  for (int y = y1; y <= y2; ++y) {
    for (int x = x1; x <= x2; ++x) {
      if (p.Colour(x, y) != colour) continue;
      b.left = std::min(b.left, x), b.right = std::max(b.right, x);
      b.top = std::min(b.top, y), b.bottom = std::max(b.bottom, y);
    }
  }
  return b;
}

TEST(FrequencyCharts, CaptionsAndScaleNumbersStartAtTheirPoints) {
  const Picture& p = Chart().picture;
  // "BODE (GUADAGNI)" from (120, 6), above the top side of its frame.
  const Box title = ColourBox(p, kWhite, 100, 0, 329, 13);
  EXPECT_GE(title.left, 120);
  EXPECT_LE(title.left, 122);
  EXPECT_GE(title.top, 4);  // the glyph shapes are the font's own
  EXPECT_LE(title.top, 8);
  EXPECT_GT(title.right, 200);
  // "NYQUIST" from (145, 246).
  const Box nyquist = ColourBox(p, kWhite, 100, 240, 250, 253);
  EXPECT_GE(nyquist.left, 145);
  EXPECT_LE(nyquist.left, 147);
  // The vertical "Guadagno [dB]" from (20, 70), reading upwards.
  const Box vertical = ColourBox(p, kWhite, 10, 16, 28, 224);
  EXPECT_GE(vertical.left, 10);
  EXPECT_LT(vertical.bottom - vertical.top, 150);
  EXPECT_GT(vertical.bottom - vertical.top, 40);
  // Scale numbers in light magenta: gainHigh at (0, 16), 1.0E-02 at (20, 228).
  EXPECT_GE(ColourBox(p, kLightMagenta, 0, 14, 28, 30).right, 0);
  const Box low = ColourBox(p, kLightMagenta, 0, 228, 120, 240);
  EXPECT_GE(low.left, 20);
  EXPECT_GE(low.top, 228);
}

TEST(FrequencyCharts, NothingYellowOutsideTheFrames) {
  const Picture& p = Chart().picture;
  auto inFrame = [](int x, int y) {
    const bool top = y >= 15 && y <= 225, bottom = y >= 255 && y <= 465;
    const bool left = x >= 30 && x <= 310, right = x >= 350 && x <= 630;
    return (top || bottom) && (left || right);
  };
  int outside = 0;
  for (int y = 0; y < 480; ++y) {
    for (int x = 0; x < 640; ++x) {
      if (p.Colour(x, y) == kYellow && !inFrame(x, y)) ++outside;
      ASSERT_NE(p.Colour(x, y), -1) << x << "," << y;
    }
  }
  EXPECT_EQ(outside, 0);
}

TEST(FrequencyCharts, AfterTheChartsTheAnalysisScreenAndANewRange) {
  const ProgramRun& run = Chart().run;
  ASSERT_EQ(run.exitCode, 0) << run.stdErr;
  // The chart's wait records no text: the screen after the decades is the analysis screen.
  const int decades = FindScreen(run, 25, kDecadesPrompt);
  ASSERT_GE(decades, 0);
  ASSERT_GT(static_cast<int>(run.screens.size()), decades + 2);
  const Screen& menu = run.screens.at(decades + 1);
  EXPECT_EQ(Trimmed(menu, 1), "                   RISPOSTA IN FREQUENZA AD ANELLO APERTO");
  EXPECT_EQ(menu.Row(2).substr(0, 28), "Gli zeri della FDT valgono :");
  EXPECT_EQ(Trimmed(menu, 20), "1 - diagrammi di Bode, di Nyquist e di Nichols.");
  EXPECT_EQ(run.screens.at(decades + 2).Row(25).substr(0, kMinPrompt.size()), kMinPrompt);
}

}  // namespace
}  // namespace talpore::testing
