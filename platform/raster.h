#pragma once
// Line and bar rasterisation on the framebuffer; every write goes through its clipped set().
#include <cstdint>

#include "platform/framebuffer.h"

namespace talpore {

// Both end points are drawn. Thickness 3 widens each pixel across the minor axis: a line
// that runs mostly horizontally gets the pixels above and below, a steep one those to the
// left and right. Any thickness other than 3 draws a thin line.
void RasterLine(Framebuffer& frame, int x1, int y1, int x2, int y2, int thickness,
                std::uint8_t colour);

// Every pixel of the rectangle with these opposite corners, corners included, in either order.
void RasterBar(Framebuffer& frame, int x1, int y1, int x2, int y2, std::uint8_t colour);

}  // namespace talpore
