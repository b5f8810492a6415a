// The root-locus sub-menu, its gain entry and the recorded charts, on the real program.
#include <gtest/gtest.h>
#include <png.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <string>
#include <utility>
#include <vector>

#include "tests/support/program_run.h"

namespace talpore {
namespace {

using testing::ProgramRun;
using testing::RunProgram;
using testing::Screen;

ProgramRun RunLocus(const std::string& keys) { return RunProgram(keys); }

// Keys of main-menu choice 1 for N and D (highest power first) and H, confirmed; the
// empty line after "S" is the one the main menu refuses before it waits again.
std::string EntryKeys(const std::vector<std::string>& num, const std::vector<std::string>& den) {
  std::string keys = "1\n" + std::to_string(num.size() - 1) + "\n";
  for (const std::string& c : num) keys += c + "\n";
  keys += std::to_string(den.size() - 1) + "\n";
  for (const std::string& c : den) keys += c + "\n";
  return keys + "1\nS\n";
}

// G(s) = 1/(s(s + 2)), then main-menu choice 6.
const std::string kIntegratorLag = EntryKeys({"1"}, {"1", "2", "0"}) + "6\n";

std::string Row80(const std::string& text) {
  int columns = 0;
  for (unsigned char c : text) columns += (c & 0xC0) != 0x80;
  return text + std::string(80 - columns, ' ');
}

const char* const kTitle = "                    LUOGO DELLE RADICI DIRETTO ED INVERSO";
const char* const kChoicePrompt = "Comunica la tua scelta : ";
const char* const kGainPrompt = "guadagno massimo anello di retroazione, >0 e ≤1000  : ";

// The sub-menu window (screen rows 20-25) with `prompt` on its last row.
void ExpectLocusMenu(const Screen& s, const char* prompt) {
  EXPECT_EQ(s.Row(20), Row80("1 - luogo diretto delle radici."));
  EXPECT_EQ(s.Row(21), Row80("2 - luogo inverso delle radici."));
  EXPECT_EQ(s.Row(22), Row80("0 - ritorno al menu precedente."));
  EXPECT_EQ(s.Row(23), Row80(""));
  EXPECT_EQ(s.Row(24), Row80(""));
  EXPECT_EQ(s.Row(25), Row80(prompt));
  EXPECT_EQ(s.Attr(1, 20), "e5");
  EXPECT_EQ(s.Attr(80, 25), "e5");
}

TEST(LocusScreens, TitleOpenLoopReportAndSubMenu) {
  const ProgramRun run = RunLocus(kIntegratorLag);
  ASSERT_EQ(run.exitCode, 3) << run.stdErr;  // keys ran out at the sub-menu
  const Screen s = run.Last();
  EXPECT_EQ(s.Row(1), Row80(kTitle));
  EXPECT_EQ(s.Attr(1, 1), "e5");
  EXPECT_EQ(s.Attr(1, 2), "e1");
  // Open-loop poles 0 and -2 (the report of G*H with H = 1).
  EXPECT_EQ(s.Row(2).substr(40, 26), "I poli della FDT valgono :");
  EXPECT_EQ(s.Row(6).substr(40, 40), " 0.00E+00  0.00E+00j  0.00E+00  0.00E+00");
  EXPECT_EQ(s.Row(7).substr(40, 40), "-2.00E+00  0.00E+00j  2.00E+00  1.00E+00");
  ExpectLocusMenu(s, kChoicePrompt);
}

TEST(LocusScreens, RefusedAnswersRedrawTheSubMenu) {
  for (const char* answer : {"3", "-1", "1.5", "x", "", "1 ", "6"}) {
    SCOPED_TRACE(std::string("answer \"") + answer + "\"");
    const ProgramRun run = RunLocus(kIntegratorLag + answer + "\n");
    ASSERT_EQ(run.exitCode, 3) << run.stdErr;
    ASSERT_GE(run.screens.size(), 2u);
    ExpectLocusMenu(run.Last(), kChoicePrompt);
    EXPECT_EQ(run.Last().Row(1), Row80(kTitle));
  }
}

TEST(LocusScreens, GainPromptRefusesOutOfRangeAndLetters) {
  for (const char* kind : {"1", " 2"}) {
    for (const char* gain : {"0", "-5", "1000.001", "1e4", "abc", "10x", "", "5 "}) {
      SCOPED_TRACE(std::string("kind ") + kind + " gain \"" + gain + "\"");
      const ProgramRun run = RunLocus(kIntegratorLag + kind + "\n" + gain + "\n");
      ASSERT_EQ(run.exitCode, 3) << run.stdErr;
      EXPECT_TRUE(run.charts.empty());
      ExpectLocusMenu(run.Last(), kGainPrompt);
    }
  }
}

TEST(LocusScreens, TheDomainLineOnlyWhereTheDomainIsTheBound) {
  // Above 1000 or not above 0 the gain is refused by the question's own bound, without a
  // word, however large; only a positive gain below 1E-30 meets the domain first.
  const std::string domainLine =
      "Valore non ammesso: il modulo deve essere compreso tra 1E-30 e 1E+30.";
  const std::pair<const char*, bool> cases[] = {
      {"1.0001E30", false}, {"2000", false}, {"1E30", false}, {"-1E31", false},
      {"-1E-31", false},    {"1E-31", true}, {"1E-400", true}};
  for (const auto& [gain, lineShown] : cases) {
    SCOPED_TRACE(gain);
    const ProgramRun run = RunLocus(kIntegratorLag + "1\n" + gain + "\n");
    ASSERT_EQ(run.exitCode, 3) << run.stdErr;
    EXPECT_TRUE(run.charts.empty());
    EXPECT_EQ(run.Last().Row(24), Row80(lineShown ? domainLine : ""));
    EXPECT_EQ(run.Last().Row(25), Row80(kGainPrompt));
  }
}

TEST(LocusScreens, GainsUpToOneThousandAreAcceptedAndChartedThenBackToTheMenu) {
  for (const char* gain : {"1000", "1E3", "0.001", " 30"}) {
    SCOPED_TRACE(gain);
    const ProgramRun run = RunLocus(kIntegratorLag + "1\n" + gain + "\n\n");
    ASSERT_EQ(run.exitCode, 3) << run.stdErr;
    ASSERT_EQ(run.charts.size(), 1u);
    // After Enter the open-loop report and the sub-menu are drawn again.
    const Screen s = run.Last();
    EXPECT_EQ(s.Row(1), Row80(kTitle));
    EXPECT_EQ(s.Row(7).substr(40, 9), "-2.00E+00");
    ExpectLocusMenu(s, kChoicePrompt);
  }
}

TEST(LocusScreens, PassesRepeatUntilZeroThenTheMainMenuShowsTheEnteredFunction) {
  const ProgramRun run = RunLocus(kIntegratorLag + "2\n30\n\n1\n30\n\n0\n0\n");
  ASSERT_EQ(run.exitCode, 0) << run.stdErr;
  ASSERT_EQ(run.charts.size(), 2u);
  const Screen& s = run.screens.back();  // the main menu before its answer 0
  EXPECT_EQ(s.Row(18).substr(0, 4), "1 - ");
  EXPECT_NE(s.Row(1), Row80(kTitle));  // the banner again
  EXPECT_EQ(s.Row(2).substr(0, 33), "Hai introdotto la seguente G(s) :");
  EXPECT_EQ(s.Row(8).substr(40, 18), "0.0000E+00 * S ^ 0");  // D as entered
}

// --- charts -------------------------------------------------------------------------

// The chart as colour indices, each pixel mapped to the nearest of the 16 colours.
class Chart {
 public:
  explicit Chart(const std::string& path) {
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    ok_ = png_image_begin_read_from_file(&image, path.c_str()) != 0;
    if (!ok_) return;
    image.format = PNG_FORMAT_RGB;
    width_ = image.width;
    height_ = image.height;
    std::vector<png_byte> rgb(PNG_IMAGE_SIZE(image));
    ok_ = png_image_finish_read(&image, nullptr, rgb.data(), 0, nullptr) != 0;
    pixels_.resize(width_ * height_);
    for (std::size_t i = 0; i < pixels_.size(); ++i)
      pixels_[i] = Nearest(rgb[3 * i], rgb[3 * i + 1], rgb[3 * i + 2]);
  }
  bool ok() const { return ok_ && width_ == 640 && height_ == 480; }
  int At(int x, int y) const { return pixels_.at(y * width_ + x); }
  // Pixels of `colour` in the box (x1, y1)-(x2, y2), corners included.
  int CountIn(int x1, int y1, int x2, int y2, int colour) const {
    int n = 0;
    for (int y = y1; y <= y2; ++y)
      for (int x = x1; x <= x2; ++x) n += At(x, y) == colour;
    return n;
  }
  int CountNear(int x, int y, int r, int colour) const {
    return CountIn(x - r, y - r, x + r, y + r, colour);
  }
  // The smallest box holding every pixel of `colour` in the box (x1, y1)-(x2, y2).
  struct Box {
    int left = 1 << 30, top = 1 << 30, right = -1, bottom = -1;
    double CentreX() const { return (left + right) / 2.0; }
    double CentreY() const { return (top + bottom) / 2.0; }
  };
  Box BoxOf(int x1, int y1, int x2, int y2, int colour) const {
    Box b;
    for (int y = y1; y <= y2; ++y)
      for (int x = x1; x <= x2; ++x)
        if (At(x, y) == colour)
          b = {std::min(b.left, x), std::min(b.top, y), std::max(b.right, x),
               std::max(b.bottom, y)};
    return b;
  }

 private:
  static int Nearest(int r, int g, int b) {
    static constexpr std::array<std::array<int, 3>, 16> kPalette = {{
        {0, 0, 0},
        {0, 0, 170},
        {0, 170, 0},
        {0, 170, 170},
        {170, 0, 0},
        {170, 0, 170},
        {170, 85, 0},
        {170, 170, 170},
        {85, 85, 85},
        {85, 85, 255},
        {85, 255, 85},
        {85, 255, 255},
        {255, 85, 85},
        {255, 85, 255},
        {255, 255, 85},
        {255, 255, 255},
    }};
    int best = 0, bestDistance = 1 << 30;
    for (int c = 0; c < 16; ++c) {
      const int dr = r - kPalette[c][0], dg = g - kPalette[c][1], db = b - kPalette[c][2];
      const int d = dr * dr + dg * dg + db * db;
      if (d < bestDistance) bestDistance = d, best = c;
    }
    return best;
  }
  bool ok_ = false;
  unsigned width_ = 0, height_ = 0;
  std::vector<int> pixels_;
};

constexpr int kBlue = 1, kCyan = 3, kLightRed = 12, kYellow = 14, kWhite = 15;

// Pixel of a value on an axis whose ends map to `first` and `last`, halves away from 0.
int Pixel(double v, double low, double high, double first, double last) {
  return static_cast<int>(std::lround((v - low) * (last - first) / (high - low) + first));
}

// x0, y0: the axes; realProbe: a column where the real axis carries no mark.
void ExpectFrameAndAxes(const Chart& c, int x0, int y0, int realProbe) {
  EXPECT_EQ(c.At(300, 100), kCyan);  // plot area, away from every mark
  for (int y : {60, 200, 420}) {
    EXPECT_EQ(c.At(80, y), kLightRed) << "left side at " << y;
    EXPECT_EQ(c.At(600, y), kLightRed) << "right side at " << y;
  }
  for (int x : {150, 400}) {
    EXPECT_EQ(c.At(x, 30), kLightRed) << "top side at " << x;
    EXPECT_EQ(c.At(x, 450), kLightRed) << "bottom side at " << x;
  }
  // Thickness 3, centred on the side.
  EXPECT_EQ(c.At(79, 200), kLightRed);
  EXPECT_EQ(c.At(81, 200), kLightRed);
  EXPECT_EQ(c.At(82, 200), kCyan);
  EXPECT_EQ(c.At(realProbe, y0), kLightRed) << "real axis";
  EXPECT_EQ(c.At(x0, 300), kLightRed) << "imaginary axis";
  EXPECT_EQ(c.At(realProbe, y0 + 1), kCyan) << "the axes are thin";
  EXPECT_EQ(c.At(realProbe, y0 - 1), kCyan);
  EXPECT_EQ(c.At(10, 300), 0);  // outside the plot the screen stays black
}

// White text in each caption's place; the black margins hold nothing else.
void ExpectCaptions(const Chart& c) {
  EXPECT_GT(c.CountIn(150, 4, 530, 26, kWhite), 50) << "locus caption";
  EXPECT_GT(c.CountIn(320, 453, 355, 472, kWhite), 10) << "reale";
  EXPECT_GT(c.CountIn(50, 190, 70, 280, kWhite), 10) << "immaginario";
  EXPECT_GT(c.CountIn(70, 453, 150, 472, kWhite), 10) << "xMin";
  EXPECT_GT(c.CountIn(540, 453, 639, 472, kWhite), 10) << "xMax";
  EXPECT_GT(c.CountIn(0, 436, 76, 454, kWhite), 10) << "yMin";
  EXPECT_GT(c.CountIn(0, 20, 76, 40, kWhite), 10) << "yMax";
  // The captions without a sign blank are centred on their points.
  const Chart::Box label = c.BoxOf(0, 0, 639, 24, kWhite);
  EXPECT_NEAR(label.CentreX(), 340, 2) << "locus caption";
  EXPECT_NEAR(label.CentreY(), 15, 3) << "locus caption";
  const Chart::Box real = c.BoxOf(200, 453, 450, 479, kWhite);
  EXPECT_NEAR(real.CentreX(), 337, 2) << "reale";
  EXPECT_NEAR(real.CentreY(), 460, 3) << "reale";
  const Chart::Box imaginary = c.BoxOf(40, 35, 76, 440, kWhite);
  EXPECT_NEAR(imaginary.CentreY(), 234, 2) << "immaginario";
  EXPECT_NEAR(imaginary.CentreX(), 60, 3) << "immaginario";
  EXPECT_GT(imaginary.bottom - imaginary.top, 3 * (imaginary.right - imaginary.left))
      << "immaginario is written upwards";
}

TEST(LocusCharts, DirectLocusWithoutZerosMeetsAndLeavesTheRealAxis) {
  // G = 1/(s(s + 2)), K up to 30: s^2 + 2s + K, poles meet at -1 for K = 1 and then
  // run along re = -1 up to -1 +- j sqrt(29).
  const ProgramRun run = RunLocus(kIntegratorLag + "1\n30\n\n0\n0\n");
  ASSERT_EQ(run.exitCode, 0) << run.stdErr;
  ASSERT_EQ(run.charts.size(), 1u);
  const Chart c(run.charts[0]);
  ASSERT_TRUE(c.ok());
  const double top = std::sqrt(29.0);
  const auto px = [](double re) { return Pixel(re, -2.2, 0.22, 80, 600); };
  const auto py = [&](double im) { return Pixel(im, -1.1 * top, 1.1 * top, 450, 30); };
  ExpectFrameAndAxes(c, px(0), py(0), px(-1.5));
  const int nearX = c.CountNear(px(0), py(0), 8, kBlue) + c.CountNear(px(-2), py(0), 8, kBlue);
  EXPECT_GT(nearX, 20);
  EXPECT_EQ(c.CountIn(0, 0, 639, 479, kBlue), nearX) << "no O without zeros";
  EXPECT_GT(c.CountNear(px(-1), py(top), 2, kYellow), 0);
  EXPECT_GT(c.CountNear(px(-1), py(-top), 2, kYellow), 0);
  EXPECT_GT(c.CountNear(px(-1), py(2.0), 2, kYellow), 0);  // K = 5
  ExpectCaptions(c);
}

TEST(LocusCharts, DirectLocusWithAZero) {
  // G = (s + 3)/(s(s + 1)(s + 4)(s + 6)), K up to 100. Extremes of the locus (numpy.roots
  // at K = 100, locus_roots.txt): real parts -8.137708937 .. 0.150113446, imaginary
  // parts +-3.410930566, all reached at the last step.
  const std::string keys =
      EntryKeys({"1", "3"}, {"1", "11", "34", "24", "0"}) + "6\n1\n100\n\n0\n0\n";
  const ProgramRun run = RunLocus(keys);
  ASSERT_EQ(run.exitCode, 0) << run.stdErr;
  ASSERT_EQ(run.charts.size(), 1u);
  const Chart c(run.charts[0]);
  ASSERT_TRUE(c.ok());
  const double xMin = 1.1 * -8.137708937, xMax = 1.1 * 0.150113446;
  const double yMin = 1.1 * -3.410930566, yMax = 1.1 * 3.410930566;
  const auto px = [&](double re) { return Pixel(re, xMin, xMax, 80, 600); };
  const auto py = [&](double im) { return Pixel(im, yMin, yMax, 450, 30); };
  ExpectFrameAndAxes(c, px(0), py(0), px(-5));
  for (double pole : {-1.0, -4.0, -6.0})
    EXPECT_GT(c.CountNear(px(pole), py(0), 8, kBlue), 10) << "X at " << pole;
  EXPECT_GT(c.CountNear(px(-3), py(0), 8, kBlue), 10) << "O at -3";
  EXPECT_GT(c.CountNear(px(-1), py(0), 2, kYellow), 0) << "a dot sits on every X";
  // The pair that crosses into the right half-plane: a dot at its last point.
  EXPECT_GT(c.CountNear(px(0.150113446), py(3.410930566), 4, kYellow), 0);
  EXPECT_GT(c.CountNear(px(0.150113446), py(-3.410930566), 4, kYellow), 0);
  ExpectCaptions(c);
}

TEST(LocusCharts, InverseLocusAcrossTheDegreeDrop) {
  // G = (s + 2)/(s + 1), K down to -300: at K = -1 (step 1) the only root goes to
  // infinity and is not drawn; elsewhere it is -(1 + 2K)/(1 + K), from -3 to -2.0033.
  const std::string keys = EntryKeys({"1", "2"}, {"1", "1"}) + "6\n2\n300\n\n0\n0\n";
  const ProgramRun run = RunLocus(keys);
  ASSERT_EQ(run.exitCode, 0) << run.stdErr;
  ASSERT_EQ(run.charts.size(), 1u);
  const Chart c(run.charts[0]);
  ASSERT_TRUE(c.ok());
  const double xMin = -3.3, xMax = 0.33;  // imaginary axis: -10 .. 10
  const auto px = [&](double re) { return Pixel(re, xMin, xMax, 80, 600); };
  const int y0 = 240;
  ExpectFrameAndAxes(c, px(0), y0, px(-1.5));
  EXPECT_GT(c.CountNear(px(-1), y0, 8, kBlue), 10) << "X at -1";
  EXPECT_GT(c.CountNear(px(-2), y0, 8, kBlue), 10) << "O at -2";
  EXPECT_GT(c.CountNear(px(-3), y0, 2, kYellow), 0);
  EXPECT_GT(c.CountNear(px(-2.5), y0, 2, kYellow), 0);
  // Between -1.9 and the imaginary axis only the X and its own dot.
  EXPECT_EQ(c.CountIn(px(-1.9), 32, px(-1) - 9, 448, kYellow), 0);
  EXPECT_EQ(c.CountIn(px(-1) + 9, 32, 598, 448, kYellow), 0);
  ExpectCaptions(c);
}

}  // namespace
}  // namespace talpore
