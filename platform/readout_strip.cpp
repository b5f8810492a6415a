#include "platform/readout_strip.h"

#include <algorithm>
#include <string_view>

#include "platform/raster_text.h"

namespace talpore {
namespace {

constexpr std::uint8_t kStripText = 15, kStripHint = 7, kStripBackground = 0;

// The chart font has the PC character set, without these Greek letters: the strip writes
// them in Latin letters, one column each, so that a line of 80 still fits.
std::string InChartFont(std::string line) {
  static constexpr struct {
    std::string_view greek, latin;
  } kLetters[] = {{"ω", "w"}, {"ζ", "z"}, {"Δ", "D"}, {"δ", "d"}};
  for (const auto& letter : kLetters) {
    for (std::size_t at; (at = line.find(letter.greek)) != std::string::npos;)
      line.replace(at, letter.greek.size(), letter.latin);
  }
  return line;
}

}  // namespace

std::vector<std::string> StripLines(const ChartCursor& cursor, const Texts& texts) {
  std::vector<std::string> lines = cursor.Lines();
  if (!lines.empty()) return lines;
  lines = {std::string(texts(TextId::CursorKeys)), std::string(texts(TextId::CursorEnter))};
  for (const std::string& hint : cursor.Hint()) lines.push_back(hint);
  return lines;
}

void PaintStrip(Framebuffer& strip, const std::vector<std::string>& lines, bool readout) {
  strip.Clear(kStripBackground);
  for (int row = 0; row < kStripRows && row < int(lines.size()); ++row) {
    RasterText(strip, TextStyle{}, 0, 4 + row * kStripRowHeight, DecodeChartText(InChartFont(lines[row])),
               readout ? kStripText : kStripHint);
  }
}

std::vector<std::uint8_t> WindowPicture(const Framebuffer& chart, const ChartCursor& cursor,
                                        const Texts& texts) {
  const int w = Framebuffer::kWidth, h = Framebuffer::kHeight;
  std::vector<std::uint8_t> picture(std::size_t(w) * kWindowPictureHeight, kStripBackground);
  const Framebuffer marked = MarkedChart(chart, cursor);
  std::copy(marked.data(), marked.data() + std::size_t(w) * h, picture.begin());
  // The strip is drawn on a scratch surface of its own and copied below the chart.
  Framebuffer strip;
  PaintStrip(strip, StripLines(cursor, texts), !cursor.Lines().empty());
  std::copy(strip.data(), strip.data() + std::size_t(w) * kStripHeight,
            picture.begin() + std::size_t(w) * h);
  return picture;
}

}  // namespace talpore
