/*
 * Holds the current colours, thickness and text style and passes them with the frame to the raster
 * functions at each drawing call, so a changed setting affects only later drawing. Shapes and text
 * gather in the frame, which reaches the display only through WaitForEnter. OpenGraphics starts
 * each chart; without it the previous picture and settings carry over.
 */
#include "platform/graphics.h"

#include "platform/raster.h"
#include "platform/raster_text.h"

namespace talpore {
namespace {

// Keeps the low four bits, so 16 wraps to 0 and -1 gives 15.
std::uint8_t PaletteIndex(int colour) { return std::uint8_t(colour & 0x0F); }

}  // namespace

Graphics::Graphics(ChartDisplay& display, Console& console)
    : display_(display), console_(console) {}

void Graphics::OpenGraphics() {
  frame_.Clear(0);
  colour_ = 15;
  thickness_ = 1;
  fillColour_ = 15;
  font_ = GraphicsFont::Bitmap8x8;
  direction_ = TextDirection::Horizontal;
  size_ = 1;
  hJustify_ = HorizontalJustify::Left;
  vJustify_ = VerticalJustify::Top;
}

// The text screen lives on in the console's grid; its caller redraws it.
void Graphics::CloseGraphics() {}

void Graphics::WaitForEnter() { display_.ShowAndWait(frame_, console_); }

void Graphics::WaitForEnter(ChartCursor& cursor) {
  display_.ShowWithCursor(frame_, console_, cursor);
}

void Graphics::SetDrawColor(int colour) { colour_ = PaletteIndex(colour); }

// Every value but 3 becomes 1, so asking for 2 gives 1.
void Graphics::SetLineThickness(int thickness) { thickness_ = thickness == 3 ? 3 : 1; }

void Graphics::SetSolidFill(int colour) { fillColour_ = PaletteIndex(colour); }

void Graphics::FillBar(int x1, int y1, int x2, int y2) {
  RasterBar(frame_, x1, y1, x2, y2, PaletteIndex(fillColour_));
}

void Graphics::DrawLine(int x1, int y1, int x2, int y2) {
  RasterLine(frame_, x1, y1, x2, y2, thickness_, PaletteIndex(colour_));
}

void Graphics::SetTextStyle(GraphicsFont font, TextDirection direction, int size) {
  font_ = font;
  direction_ = direction;
  size_ = size;
}

void Graphics::SetTextJustify(HorizontalJustify horizontal, VerticalJustify vertical) {
  hJustify_ = horizontal;
  vJustify_ = vertical;
}

void Graphics::DrawText(int x, int y, std::string_view utf8) {
  const TextStyle style{font_, direction_, size_, hJustify_, vJustify_};
  RasterText(frame_, style, x, y, DecodeChartText(utf8), PaletteIndex(colour_));
}

// Measures with the style in force now, so call SetTextStyle first.
int Graphics::TextWidth(std::string_view utf8) const {
  const TextStyle style{font_, direction_, size_, hJustify_, vJustify_};
  return TextAdvance(style, DecodeChartText(utf8));
}

}  // namespace talpore
