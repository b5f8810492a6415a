#pragma once
// Text on the framebuffer in the bitmap or the stroked font, horizontal or reading upwards.
#include <cstdint>
#include <string>
#include <string_view>

#include "platform/framebuffer.h"
#include "platform/graphics.h"

namespace talpore {

struct TextStyle {
  GraphicsFont font = GraphicsFont::Bitmap8x8;
  TextDirection direction = TextDirection::Horizontal;
  int size = 1;  // bitmap: pixels per glyph pixel; the stroked font has one size
  HorizontalJustify horizontal = HorizontalJustify::Left;
  VerticalJustify vertical = VerticalJustify::Top;
};

// Malformed bytes become U+FFFD, which every font draws as '?'. Named apart from the
// console's decoder: the two differ only in their return type, which C++ libraries
// without an ABI tag on std::u32string cannot tell apart at link time.
std::u32string DecodeChartText(std::string_view utf8);

// Pen advance of the whole text along its reading direction.
int TextAdvance(const TextStyle& style, std::u32string_view text);
// Extent across the reading direction used for justification: the cell height of the
// bitmap font, the capital height of the stroked font.
int TextLineHeight(const TextStyle& style);

// The justification places the text's box on the screen: Left/Top puts its top-left corner
// at (x, y), Centre centres it. Vertical text is turned a quarter turn counter-clockwise,
// so its box is TextLineHeight wide and TextAdvance tall, the first character at the bottom.
void RasterText(Framebuffer& frame, const TextStyle& style, int x, int y, std::u32string_view text,
                std::uint8_t colour);

}  // namespace talpore
