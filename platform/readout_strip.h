#pragma once
// What a chart window shows with a cursor: the chart with the cursor's marker over a copy
// of it, and below it a strip with the read-out (or, before the first move, the keys).
#include <cstdint>
#include <vector>

#include "platform/chart_cursor.h"
#include "platform/framebuffer.h"

namespace talpore {

inline constexpr int kStripRows = 6;  // lines of the 8x8 font, 80 characters each
inline constexpr int kStripRowHeight = 10;
inline constexpr int kStripHeight = kStripRows * kStripRowHeight + 4;
inline constexpr int kWindowPictureHeight = Framebuffer::kHeight + kStripHeight;

// The lines the strip shows: the read-out, or the keys while there is none yet.
std::vector<std::string> StripLines(const ChartCursor& cursor);

// 640 x kWindowPictureHeight palette indices, row by row.
std::vector<std::uint8_t> WindowPicture(const Framebuffer& chart, const ChartCursor& cursor);

}  // namespace talpore
