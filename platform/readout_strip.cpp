#include "platform/readout_strip.h"

#include <algorithm>

#include "platform/raster_text.h"

namespace talpore {
namespace {

constexpr std::uint8_t kStripText = 15, kStripHint = 7, kStripBackground = 0;

}  // namespace

std::vector<std::string> StripLines(const ChartCursor& cursor) {
  std::vector<std::string> lines = cursor.Lines();
  if (!lines.empty()) return lines;
  lines = {"frecce o mouse: cursore   Maiusc+frecce: 10 punti   spazio o clic: fissa",
           "INVIO: ritorna"};
  for (const std::string& hint : cursor.Hint()) lines.push_back(hint);
  return lines;
}

std::vector<std::uint8_t> WindowPicture(const Framebuffer& chart, const ChartCursor& cursor) {
  const int w = Framebuffer::kWidth, h = Framebuffer::kHeight;
  std::vector<std::uint8_t> picture(std::size_t(w) * kWindowPictureHeight, kStripBackground);
  const Framebuffer marked = MarkedChart(chart, cursor);
  std::copy(marked.data(), marked.data() + std::size_t(w) * h, picture.begin());
  // The strip is drawn on a scratch surface of its own and copied below the chart.
  Framebuffer strip;
  strip.Clear(kStripBackground);
  const bool readout = !cursor.Lines().empty();
  const std::vector<std::string> lines = StripLines(cursor);
  for (int row = 0; row < kStripRows && row < int(lines.size()); ++row) {
    RasterText(strip, TextStyle{}, 0, 4 + row * kStripRowHeight, DecodeChartText(lines[row]),
               readout ? kStripText : kStripHint);
  }
  std::copy(strip.data(), strip.data() + std::size_t(w) * kStripHeight,
            picture.begin() + std::size_t(w) * h);
  return picture;
}

}  // namespace talpore
