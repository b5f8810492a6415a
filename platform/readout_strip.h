#pragma once
// What a chart window shows with a cursor: the chart with the cursor's marker over a copy
// of it, and below it a strip with the read-out (or, before the first move, the keys).
#include <cstdint>
#include <vector>

#include "platform/chart_cursor.h"
#include "platform/framebuffer.h"
#include "texts/texts.h"

namespace talpore {

inline constexpr int kStripRows = 6;  // lines of the 8x8 font, 80 characters each
inline constexpr int kStripRowHeight = 10;
inline constexpr int kStripHeight = kStripRows * kStripRowHeight + 4;
inline constexpr int kWindowPictureHeight = Framebuffer::kHeight + kStripHeight;

// The lines the strip shows: the read-out, or the keys while there is none yet.
std::vector<std::string> StripLines(const ChartCursor& cursor, const Texts& texts);

// The strip's lines on the top kStripHeight rows of a cleared surface: white for a
// read-out, grey for the key help; the Greek letters the chart font lacks in Latin ones.
void PaintStrip(Framebuffer& strip, const std::vector<std::string>& lines, bool readout);

// 640 x kWindowPictureHeight palette indices, row by row.
std::vector<std::uint8_t> WindowPicture(const Framebuffer& chart, const ChartCursor& cursor,
                                        const Texts& texts);

}  // namespace talpore
