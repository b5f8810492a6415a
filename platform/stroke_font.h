#pragma once
// The small stroked font: a Hershey sans-serif set converted at build time, drawn at a
// fixed scale so that capitals are about 6 pixels high.
#include <functional>

namespace talpore {

// Scale from font units to pixels; capitals span 21 units.
inline constexpr double kStrokeScale = 0.3;
// Pixel rows from the top of a capital to its baseline, inclusive.
inline constexpr int kStrokeCapHeight = 7;

// Pixels the pen advances after c; every pixel of the glyph lies within the advance.
int StrokeAdvance(char32_t c);
// Calls line(u1, v1, u2, v2) for each stroke of c, in pixels relative to the glyph's
// origin: u from the pen position rightwards, v down from the top of the capitals.
void ForEachStroke(char32_t c, const std::function<void(int, int, int, int)>& line);

}  // namespace talpore
