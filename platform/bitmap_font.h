#pragma once
// The 8x8 bitmap font, from the console font converted at build time.
#include <cstdint>

namespace talpore {

inline constexpr int kBitmapCell = 8;  // pixels per side of a glyph cell at size 1

// The eight rows of the glyph of c (row 0 at the top, bit 7 the leftmost pixel);
// characters the font lacks get the glyph of '?'.
const std::uint8_t* BitmapGlyph(char32_t c);
bool BitmapGlyphLit(const std::uint8_t* rows, int column, int row);

}  // namespace talpore
