#include "platform/bitmap_font.h"

#include <algorithm>

#include "platform/fonts/font_data.h"

namespace talpore {
namespace {

const fonts::BitmapCodepoint* FindCodepoint(char32_t c) {
  const auto* begin = fonts::kBitmapCodepoints;
  const auto* end = begin + fonts::kBitmapCodepointCount;
  const auto* found = std::lower_bound(
      begin, end, c,
      [](const fonts::BitmapCodepoint& e, char32_t code) { return e.codepoint < code; });
  return (found != end && found->codepoint == c) ? found : nullptr;
}

}  // namespace

const std::uint8_t* BitmapGlyph(char32_t c) {
  // The replacement character of malformed text looks like the other unknown characters.
  const fonts::BitmapCodepoint* entry = c == U'\uFFFD' ? nullptr : FindCodepoint(c);
  if (!entry) entry = FindCodepoint(U'?');  // the converter guarantees '?'
  return fonts::kBitmapGlyphs[entry->glyph];
}

bool BitmapGlyphLit(const std::uint8_t* rows, int column, int row) {
  return (rows[row] >> (7 - column)) & 1;
}

}  // namespace talpore
