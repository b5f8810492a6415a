#pragma once
// Font tables generated at build time by font_converter from Debian font files.
#include <cstdint>

namespace talpore::fonts {

// 8x8 console font: row 0 is the top row, bit 7 the leftmost pixel.
extern const std::uint8_t kBitmapGlyphs[][8];
extern const int kBitmapGlyphCount;

struct BitmapCodepoint {
  char32_t codepoint;
  std::uint16_t glyph;  // index into kBitmapGlyphs
};
extern const BitmapCodepoint kBitmapCodepoints[];  // sorted by codepoint
extern const int kBitmapCodepointCount;

// Stroke font in its own units: y grows downwards, capitals run from y = -12 to 9.
constexpr std::int8_t kPenUp = -128;  // x of a vertex that lifts the pen
struct StrokeVertex {
  std::int8_t x, y;
};
struct StrokeGlyph {
  char32_t codepoint;
  std::int8_t left, right;  // the advance runs from left to right
  std::uint16_t firstVertex, vertexCount;
};
extern const StrokeGlyph kStrokeGlyphs[];  // sorted by codepoint
extern const int kStrokeGlyphCount;
extern const StrokeVertex kStrokeVertices[];

}  // namespace talpore::fonts
