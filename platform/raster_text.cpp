/*
 * Turns UTF-8 into code points and draws them in either font through the line and bar routines.
 * RasterText first measures the whole text, then places a TextFrame by the justification and moves
 * a pen along it character by character. Glyphs are described in the text's own u and v
 * coordinates, and only TextFrame knows whether these run across or up the screen.
 */
#include "platform/raster_text.h"

#include <algorithm>

#include "platform/bitmap_font.h"
#include "platform/raster.h"
#include "platform/stroke_font.h"

namespace talpore {
namespace {

constexpr long long kFar = 1 << 20;

int Clamped(long long v) { return int(std::clamp(v, -kFar, kFar)); }

// Measuring and drawing both take the size from here, so an out-of-range size such as 0 or 40
// gives matching boxes and glyphs, at 1 or 16.
int BitmapSize(const TextStyle& style) { return std::clamp(style.size, 1, 16); }

int CharAdvance(const TextStyle& style, char32_t c) {
  if (style.font == GraphicsFont::SmallStroked) return StrokeAdvance(c);
  return kBitmapCell * BitmapSize(style);
}

// Maps the text's own frame (u along the reading direction, v down across it) to the screen.
class TextFrame {
 public:
  // Vertical text swaps the box's sides before centring. An advance of 40 centred on x = 100 puts
  // the left edge at 80 when horizontal.
  TextFrame(const TextStyle& style, int x, int y, int advance, int lineHeight)
      : vertical_(style.direction == TextDirection::Vertical) {
    const bool hCentre = style.horizontal == HorizontalJustify::Centre;
    const bool vCentre = style.vertical == VerticalJustify::Centre;
    const int boxWidth = vertical_ ? lineHeight : advance;
    const int boxHeight = vertical_ ? advance : lineHeight;
    left_ = (long long)x - (hCentre ? boxWidth / 2 : 0);
    top_ = (long long)y - (vCentre ? boxHeight / 2 : 0);
    advance_ = advance;
  }
  int X(long long u, long long v) const { return Clamped(vertical_ ? left_ + v : left_ + u); }
  int Y(long long u, long long v) const {
    // Reading goes upwards, so u = 0 is the bottom row of the box: with top 10 and advance 24 it
    // lands on y = 33, and u = 23 on y = 10.
    return Clamped(vertical_ ? top_ + advance_ - 1 - u : top_ + v);
  }

 private:
  bool vertical_;
  long long left_ = 0, top_ = 0, advance_ = 0;
};

void DrawBitmapChar(Framebuffer& frame, const TextFrame& at, int pen, int size, char32_t c,
                    std::uint8_t colour) {
  const std::uint8_t* rows = BitmapGlyph(c);
  for (int row = 0; row < kBitmapCell; ++row)
    for (int column = 0; column < kBitmapCell; ++column) {
      if (!BitmapGlyphLit(rows, column, row)) continue;
      const long long u = pen + (long long)column * size, v = (long long)row * size;
      // One lit glyph pixel is a square of size by size pixels. In vertical text the second corner
      // lies above the first, which RasterBar accepts.
      RasterBar(frame, at.X(u, v), at.Y(u, v), at.X(u + size - 1, v + size - 1),
                at.Y(u + size - 1, v + size - 1), colour);
    }
}

void DrawStrokeChar(Framebuffer& frame, const TextFrame& at, int pen, char32_t c,
                    std::uint8_t colour) {
  ForEachStroke(c, [&](int u1, int v1, int u2, int v2) {
    RasterLine(frame, at.X(pen + u1, v1), at.Y(pen + u1, v1), at.X(pen + u2, v2),
               at.Y(pen + u2, v2), 1, colour);
  });
}

}  // namespace

std::u32string DecodeChartText(std::string_view utf8) {
  std::u32string text;
  for (std::size_t i = 0; i < utf8.size();) {
    const unsigned char lead = utf8[i];
    // The lead byte's top bits give the sequence length; 0 marks a byte that cannot start one. For
    // C3 A9 the lead leaves 3, and (3 << 6) | 0x29 gives U+00E9.
    const int length = lead < 0x80         ? 1
                       : (lead >> 5) == 6  ? 2
                       : (lead >> 4) == 14 ? 3
                       : (lead >> 3) == 30 ? 4
                                           : 0;
    char32_t c = length == 1   ? lead
                 : length == 2 ? (lead & 0x1F)
                 : length == 3 ? (lead & 0x0F)
                               : (lead & 0x07);
    // The length is checked against the end of the text before any following byte is read.
    bool valid = length > 0 && i + length <= utf8.size();
    for (int k = 1; valid && k < length; ++k) {
      const unsigned char next = utf8[i + k];
      valid = (next >> 6) == 2;
      c = (c << 6) | (next & 0x3F);
    }
    text += valid ? c : U'\uFFFD';
    // A bad sequence uses up only its first byte, so decoding resumes at the very next one. A text
    // ending in E2 82 therefore yields two replacement characters.
    i += valid ? length : 1;
  }
  return text;
}

int TextAdvance(const TextStyle& style, std::u32string_view text) {
  long long advance = 0;
  for (char32_t c : text) advance += CharAdvance(style, c);
  return Clamped(advance);
}

int TextLineHeight(const TextStyle& style) {
  return style.font == GraphicsFont::SmallStroked ? kStrokeCapHeight
                                                  : kBitmapCell * BitmapSize(style);
}

void RasterText(Framebuffer& frame, const TextStyle& style, int x, int y, std::u32string_view text,
                std::uint8_t colour) {
  // The full advance is needed before the first character is drawn, as centring and the bottom
  // start of vertical text depend on it.
  const TextFrame at(style, x, y, TextAdvance(style, text), TextLineHeight(style));
  int pen = 0;
  for (char32_t c : text) {
    if (style.font == GraphicsFont::SmallStroked)
      DrawStrokeChar(frame, at, pen, c, colour);
    else
      DrawBitmapChar(frame, at, pen, BitmapSize(style), c, colour);
    pen = Clamped((long long)pen + CharAdvance(style, c));
  }
}

}  // namespace talpore
