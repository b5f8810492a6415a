// Text through the painter: bitmap glyphs against the console font file itself, the
// stroked font's box, vertical text, centring, and the width callers centre titles with.
#include <gtest/gtest.h>

#include <string>

#include "platform/console.h"
#include "platform/graphics.h"
#include "platform/keys.h"
#include "platform/raster_text.h"
#include "tests/platform/graphics_test_support.h"

namespace talpore {
namespace {

using testing::ExtentOf;
using testing::LitPixels;
using testing::PixelSet;

constexpr const char* kConsoleFontFile = TALPORE_CONSOLE_FONT;  // the file the build converted

struct NoDisplay final : ChartDisplay {
  void ShowAndWait(const Framebuffer&, Console&) override {}
};

class GraphicsText : public ::testing::Test {
 protected:
  GraphicsText() : console_(keys_), graphics_(display_, console_) { graphics_.OpenGraphics(); }

  PixelSet Draw(GraphicsFont font, TextDirection direction, int size, int x, int y,
                const std::string& text) {
    graphics_.SetSolidFill(0);  // a blank screen that keeps the justification
    graphics_.FillBar(0, 0, 639, 479);
    graphics_.SetTextStyle(font, direction, size);
    graphics_.SetDrawColor(15);
    graphics_.DrawText(x, y, text);
    return LitPixels(graphics_.framebuffer());
  }
  PixelSet Stroke(int x, int y, const std::string& text,
                  TextDirection direction = TextDirection::Horizontal) {
    return Draw(GraphicsFont::SmallStroked, direction, 0, x, y, text);
  }
  int Width(GraphicsFont font, int size, const std::string& text) {
    graphics_.SetTextStyle(font, TextDirection::Horizontal, size);
    return graphics_.TextWidth(text);
  }
  static PixelSet Shifted(const PixelSet& pixels, int dx, int dy) {
    PixelSet moved;
    for (auto [x, y] : pixels) moved.insert({x + dx, y + dy});
    return moved;
  }

  ScriptedKeys keys_{""};
  NoDisplay display_;
  Console console_;
  Graphics graphics_;
};

// Font pixel (column, row) lit -> the size x size block at (x + column*size, y + row*size).
PixelSet ExpectedGlyph(const std::vector<std::uint8_t>& rows, int x, int y, int size) {
  PixelSet pixels;
  for (int row = 0; row < 8; ++row)
    for (int column = 0; column < 8; ++column)
      if (rows[row] & (0x80 >> column))
        for (int i = 0; i < size; ++i)
          for (int j = 0; j < size; ++j) pixels.insert({x + column * size + i, y + row * size + j});
  return pixels;
}

TEST(GraphicsUtf8, DecodesTheTextsAndMarksMalformedBytes) {
  const struct {
    const char* utf8;
    std::u32string expected;
  } cases[] = {
      {"Reale", U"Reale"},
      {"[\u00B0] \u00E8", U"[\u00B0] \u00E8"},
      {"\u2219", U"\u2219"},
      {"\U0001F600", U"\U0001F600"},
      {"a\xC3", U"a\uFFFD"},            // cut short at the end
      {"\xE2\x88x", U"\uFFFD\uFFFDx"},  // cut short before an ASCII letter
      {"\xF9", U"\uFFFD"},              // a PC character-set byte is not UTF-8
      {"\x80\xBF", U"\uFFFD\uFFFD"},    // stray continuation bytes
  };
  for (const auto& c : cases) EXPECT_EQ(DecodeChartText(c.utf8), c.expected) << c.utf8;
}

TEST_F(GraphicsText, BitmapGlyphsMatchTheConsoleFontAtSizesOneAndTwo) {
  const auto font = testing::ReadConsoleFont(kConsoleFontFile);
  ASSERT_TRUE(font.has_value());
  const struct {
    const char* utf8;
    char32_t code;
  } glyphs[] = {{"X", U'X'}, {"O", U'O'}, {"\u2219", U'\u2219'}, {"7", U'7'}};
  for (const auto& g : glyphs) {
    SCOPED_TRACE(g.utf8);
    ASSERT_TRUE(font->glyphOf.count(g.code));
    const auto& rows = font->glyphs[font->glyphOf.at(g.code)];
    for (int size : {1, 2}) {
      const PixelSet drawn =
          Draw(GraphicsFont::Bitmap8x8, TextDirection::Horizontal, size, 200, 100, g.utf8);
      EXPECT_FALSE(drawn.empty());
      EXPECT_EQ(drawn, ExpectedGlyph(rows, 200, 100, size)) << "size " << size;
    }
  }
}

TEST_F(GraphicsText, BulletIsTheSmallDotNotTheMissingGlyphMark) {
  const PixelSet bullet =
      Draw(GraphicsFont::Bitmap8x8, TextDirection::Horizontal, 1, 0, 0, "\u2219");
  const PixelSet question = Draw(GraphicsFont::Bitmap8x8, TextDirection::Horizontal, 1, 0, 0, "?");
  EXPECT_NE(bullet, question);
  EXPECT_LE(bullet.size(), 6u);
  EXPECT_EQ(Draw(GraphicsFont::Bitmap8x8, TextDirection::Horizontal, 1, 0, 0, "\xF9\xFF"),
            Draw(GraphicsFont::Bitmap8x8, TextDirection::Horizontal, 1, 0, 0, "??"));
}

TEST_F(GraphicsText, StrokedCaptionFitsItsBoxWithCapitalsAboutSixPixelsHigh) {
  const int x = 100, y = 230;
  const std::string caption = "Pulsazione [rad/s]";
  const int width = Width(GraphicsFont::SmallStroked, 0, caption);
  const auto e = ExtentOf(Stroke(x, y, caption));
  EXPECT_GE(e.left, x);
  EXPECT_LE(e.right, x + width - 1);
  EXPECT_GE(e.top, y - 2);     // brackets rise a little above the capitals
  EXPECT_LE(e.bottom, y + 9);  // descenders stay clear of a chart 30 px lower
  EXPECT_GT(width, 80);
  EXPECT_LT(width, 150);
  const auto capital = ExtentOf(Stroke(x, y, "H"));
  EXPECT_EQ(capital.top, y);
  EXPECT_GE(capital.Height(), 6);
  EXPECT_LE(capital.Height(), 7);
}

// The scale numbers must read as numbers: the decimal point sits on the baseline with the
// feet of the digits, clear of the minus sign's row, and leaves a gap on either side.
TEST_F(GraphicsText, StrokedPunctuationSitsOnTheBaseline) {
  const auto digit = ExtentOf(Stroke(100, 100, "1"));
  const auto minus = ExtentOf(Stroke(100, 100, "-"));
  for (const char* mark : {".", ",", ":"}) {
    SCOPED_TRACE(mark);
    const auto e = ExtentOf(Stroke(100, 100, mark));
    EXPECT_GE(e.bottom, digit.bottom);
    EXPECT_GT(e.bottom, minus.bottom + 1);
  }
  const auto point = ExtentOf(Stroke(100, 100, "."));
  EXPECT_EQ(point.bottom, digit.bottom);
  EXPECT_GT(point.left, 100);
  EXPECT_LT(point.right, 100 + Width(GraphicsFont::SmallStroked, 0, ".") - 1);
}

TEST_F(GraphicsText, StrokedFontHasTheDegreeSignAndFallsBackToBaseLetters) {
  const PixelSet degree = Stroke(50, 50, "\u00B0");
  EXPECT_FALSE(degree.empty());
  EXPECT_NE(degree, Stroke(50, 50, "?"));
  EXPECT_LE(ExtentOf(degree).bottom, 50 + 3);  // sits at the top, like a superscript
  EXPECT_EQ(Stroke(50, 50, "\u00E8\u00E0\u00F2"), Stroke(50, 50, "eao"));
  EXPECT_EQ(Stroke(50, 50, "\xFF"), Stroke(50, 50, "?"));
}

// Vertical text is the horizontal text turned a quarter turn counter-clockwise: its box
// keeps its top-left corner at the reference point, and the first character is at the bottom.
TEST_F(GraphicsText, VerticalTextReadsUpwards) {
  const struct {
    GraphicsFont font;
    int size;
    const char* text;
  } cases[] = {{GraphicsFont::SmallStroked, 0, "Guadagno [dB]"},
               {GraphicsFont::Bitmap8x8, 1, "Immaginario"},
               {GraphicsFont::Bitmap8x8, 2, "Xo"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    const int width = Width(c.font, c.size, c.text);
    const PixelSet flat = Draw(c.font, TextDirection::Horizontal, c.size, 100, 100, c.text);
    const PixelSet upright = Draw(c.font, TextDirection::Vertical, c.size, 20, 70, c.text);
    PixelSet turned;
    for (auto [x, y] : flat) turned.insert({20 + (y - 100), 70 + width - 1 - (x - 100)});
    EXPECT_EQ(upright, turned);
    const auto e = ExtentOf(upright);
    EXPECT_GT(e.Height(), 2 * e.Width());
  }
  const int xWidth = Width(GraphicsFont::Bitmap8x8, 1, "X    ");
  const auto first =
      ExtentOf(Draw(GraphicsFont::Bitmap8x8, TextDirection::Vertical, 1, 40, 60, "X    "));
  EXPECT_GE(first.top, 60 + xWidth - 8);
  EXPECT_LE(first.bottom, 60 + xWidth - 1);
}

TEST_F(GraphicsText, CentredTextSitsOnItsPoint) {
  graphics_.SetTextJustify(HorizontalJustify::Centre, VerticalJustify::Centre);
  const PixelSet mark = Draw(GraphicsFont::Bitmap8x8, TextDirection::Horizontal, 2, 300, 200, "X");
  const int width = Width(GraphicsFont::SmallStroked, 0, "reale");
  const PixelSet caption = Stroke(337, 460, "reale");
  graphics_.SetTextJustify(HorizontalJustify::Left, VerticalJustify::Top);
  // Size 2: the 16 x 16 cell centred on the point.
  EXPECT_EQ(mark, Draw(GraphicsFont::Bitmap8x8, TextDirection::Horizontal, 2, 292, 192, "X"));
  // The stroked font centres its capitals (7 rows) and its advance.
  EXPECT_EQ(caption, Stroke(337 - width / 2, 460 - 3, "reale"));
  // Vertical captions centre the turned box.
  graphics_.SetTextJustify(HorizontalJustify::Centre, VerticalJustify::Centre);
  const auto e = ExtentOf(Stroke(60, 234, "immaginario", TextDirection::Vertical));
  EXPECT_NEAR((e.top + e.bottom) / 2.0, 234, 3);
  EXPECT_NEAR((e.left + e.right) / 2.0, 60, 3);
}

// TextWidth is the pen advance: texts drawn one after the other at TextWidth intervals
// make the joined text, and no ink falls outside [x, x + TextWidth).
TEST_F(GraphicsText, TextWidthIsTheDrawnAdvance) {
  const struct {
    GraphicsFont font;
    int size;
    const char* first;
    const char* second;
  } cases[] = {{GraphicsFont::SmallStroked, 0, "BODE (GUAD", "AGNI)"},
               {GraphicsFont::SmallStroked, 0, "Argomento ", "[\u00B0]"},
               {GraphicsFont::SmallStroked, 0, "-4.400E+00", "WMmw_|"},
               {GraphicsFont::Bitmap8x8, 1, "X", "O\u2219"},
               {GraphicsFont::Bitmap8x8, 2, "AB", "W"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.first) + c.second);
    const std::string joined = std::string(c.first) + c.second;
    const int firstWidth = Width(c.font, c.size, c.first);
    const int width = Width(c.font, c.size, joined);
    EXPECT_EQ(width, firstWidth + Width(c.font, c.size, c.second));
    const PixelSet whole = Draw(c.font, TextDirection::Horizontal, c.size, 50, 40, joined);
    PixelSet parts = Draw(c.font, TextDirection::Horizontal, c.size, 50, 40, c.first);
    const PixelSet second =
        Draw(c.font, TextDirection::Horizontal, c.size, 50 + firstWidth, 40, c.second);
    parts.insert(second.begin(), second.end());
    EXPECT_EQ(whole, parts);
    const auto e = ExtentOf(whole);
    EXPECT_GE(e.left, 50);
    EXPECT_LE(e.right, 50 + width - 1);
    EXPECT_GE(e.Width(), width - 4);  // only the side bearings stay blank
  }
  EXPECT_EQ(Width(GraphicsFont::Bitmap8x8, 1, "0.5\u2219"), 32);
  EXPECT_EQ(Width(GraphicsFont::Bitmap8x8, 2, "X"), 16);
  EXPECT_EQ(Width(GraphicsFont::SmallStroked, 0, ""), 0);
}

TEST_F(GraphicsText, OpenGraphicsClearsTheScreenAndResetsTheStyle) {
  graphics_.SetTextStyle(GraphicsFont::SmallStroked, TextDirection::Vertical, 0);
  graphics_.SetTextJustify(HorizontalJustify::Centre, VerticalJustify::Centre);
  graphics_.SetDrawColor(14);
  graphics_.SetSolidFill(3);
  graphics_.SetLineThickness(3);
  graphics_.FillBar(0, 0, 639, 479);
  graphics_.OpenGraphics();
  EXPECT_TRUE(LitPixels(graphics_.framebuffer()).empty());
  graphics_.DrawText(0, 0, "X");
  graphics_.DrawLine(100, 100, 200, 100);
  const Framebuffer& frame = graphics_.framebuffer();
  const PixelSet lit = LitPixels(frame);
  EXPECT_EQ(frame.get(100, 99), 0);    // thin again
  EXPECT_EQ(frame.get(150, 100), 15);  // white again
  PixelSet text;
  for (auto p : lit)
    if (p.second < 50) text.insert(p);
  EXPECT_EQ(ExtentOf(text).top,
            ExtentOf(Draw(GraphicsFont::Bitmap8x8, TextDirection::Horizontal, 1, 0, 0, "X")).top);
}

}  // namespace
}  // namespace talpore
