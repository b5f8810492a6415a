/*
 * Turns characters into pixel line segments using a sorted glyph table and a shared vertex array.
 * Advance and drawing pick the glyph through the same fallback and scale x the same way, so a
 * glyph's measured width matches its strokes.
 */
#include "platform/stroke_font.h"

#include <algorithm>
#include <cmath>

#include "platform/fonts/font_data.h"

namespace talpore {
namespace {

constexpr int kCapTopUnits = -12;

const fonts::StrokeGlyph* FindGlyph(char32_t c) {
  const auto* begin = fonts::kStrokeGlyphs;
  const auto* end = begin + fonts::kStrokeGlyphCount;
  // Binary search: the table must stay in ascending codepoint order, or existing glyphs are
  // missed.
  const auto* found = std::lower_bound(
      begin, end, c, [](const fonts::StrokeGlyph& g, char32_t code) { return g.codepoint < code; });
  return (found != end && found->codepoint == c) ? found : nullptr;
}

// Accented Latin letters fall back to their base letter; the texts are Italian.
char32_t BaseLetter(char32_t c) {
  static constexpr char kLatin1Base[] =  // U+00C0 .. U+00FF
      "AAAAAAACEEEEIIIIDNOOOOOxOUUUUYPs"
      "aaaaaaaceeeeiiiidnooooo/ouuuuypy";
  // U+00E9 gives index 41, an 'e'.
  if (c >= 0xC0 && c <= 0xFF) return char32_t(kLatin1Base[c - 0xC0]);
  if (c == U'\u2219' || c == U'\u00B7') return U'.';
  return U'?';
}

const fonts::StrokeGlyph& GlyphFor(char32_t c) {
  if (const auto* glyph = FindGlyph(c)) return *glyph;
  if (const auto* glyph = FindGlyph(BaseLetter(c))) return *glyph;
  // Dereferenced unchecked, so the table must contain '?'.
  return *FindGlyph(U'?');
}

int ScaledU(const fonts::StrokeGlyph& g, int x) {
  return int(std::floor(kStrokeScale * (x - g.left)));
}
// Row 0 is the capital top; a baseline 21 units lower gives 6.3, so row 6.
int ScaledV(int y) { return int(std::lround(kStrokeScale * (y - kCapTopUnits))); }

}  // namespace

int StrokeAdvance(char32_t c) {
  const fonts::StrokeGlyph& g = GlyphFor(c);
  int advance = int(std::ceil(kStrokeScale * (g.right - g.left)));
  for (int i = 0; i < g.vertexCount; ++i) {
    const fonts::StrokeVertex& vertex = fonts::kStrokeVertices[g.firstVertex + i];
    // A vertex 20 units from the left lands on pixel 6 and needs 7 columns, though the scaled
    // width is only 6.
    if (vertex.x != fonts::kPenUp) advance = std::max(advance, ScaledU(g, vertex.x) + 1);
  }
  return advance;
}

void ForEachStroke(char32_t c, const std::function<void(int, int, int, int)>& line) {
  const fonts::StrokeGlyph& g = GlyphFor(c);
  bool penDown = false;
  int lastU = 0, lastV = 0;
  for (int i = 0; i < g.vertexCount; ++i) {
    const fonts::StrokeVertex& vertex = fonts::kStrokeVertices[g.firstVertex + i];
    if (vertex.x == fonts::kPenUp) {
      // The next vertex then only sets a starting point, so separate strokes are not joined.
      penDown = false;
      continue;
    }
    const int u = ScaledU(g, vertex.x), v = ScaledV(vertex.y);
    if (penDown) line(lastU, lastV, u, v);
    penDown = true;
    lastU = u;
    lastV = v;
  }
}

}  // namespace talpore
