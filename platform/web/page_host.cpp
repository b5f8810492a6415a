#include "platform/web/page_host.h"

#include <emscripten.h>

#include <cstdint>
#include <string>
#include <vector>

#include "platform/ansi_render.h"
#include "platform/chart_cursor.h"
#include "platform/vga_palette.h"

// The page's side of each call lives in Module.talporePage (web/page.js).

EM_JS(void, PageWrite, (const char* bytes, int length, int awaitsAnswer), {
  // A copy: the terminal parses later, and the program's buffer is gone by then.
  Module.talporePage.write(HEAPU8.slice(bytes, bytes + length), Boolean(awaitsAnswer));
});

EM_ASYNC_JS(int, PageReadKeys, (char* buffer, int capacity), {
  const bytes = await Module.talporePage.readKeys(capacity);
  HEAPU8.set(bytes, buffer);
  return bytes.length;
});

EM_ASYNC_JS(void, PageShowChart, (const std::uint8_t* rgba, int width, int height), {
  await Module.talporePage.showChart(HEAPU8.slice(rgba, rgba + width * height * 4), width, height);
});

EM_JS(void, PageFinished, (int exitCode), { Module.talporePage.finished(exitCode); });

// The cursor's side of a chart (web/chart_cursor.js).
EM_JS(void, PageOpenCursorChart, (const std::uint8_t* rgba, int width, int height), {
  Module.talporePage.openCursorChart(HEAPU8.slice(rgba, rgba + width * height * 4), width, height);
});

// The next thing the user did: 0 the chart closed, 1 the pointer at chart pixel
// (values[0], values[1]), 2 a key (values[2]: 1..4 the arrows left, right, up, down, or a
// character; values[3]: Shift).
EM_ASYNC_JS(int, PageNextCursorEvent, (int* values), {
  const event = await Module.talporePage.nextCursorEvent();
  HEAP32.set([event.x, event.y, event.code, event.shift], values >> 2);
  return event.kind;
});

EM_JS(void, PageShowCursorChart,
      (const std::uint8_t* rgba, int width, int height, const char* text, int length), {
  Module.talporePage.showCursorChart(HEAPU8.slice(rgba, rgba + width * height * 4), width, height,
                                     new TextDecoder().decode(HEAPU8.slice(text, text + length)));
});

namespace talpore {

Key PageKeySource::NextKey() {
  while (queue_.empty()) {
    char buffer[256];
    const int n = PageReadKeys(buffer, static_cast<int>(sizeof buffer));
    for (const Key& key : parser_.Feed(std::string_view(buffer, static_cast<std::size_t>(n)))) {
      queue_.push_back(key);
    }
  }
  const Key key = queue_.front();
  queue_.pop_front();
  return key;
}

void PageScreen::Start() {
  const std::string enter = EnterTerminalSequence();
  PageWrite(enter.data(), static_cast<int>(enter.size()), 0);
}

void PageScreen::Present(const ScreenGrid& grid, bool awaitsAnswer) {
  // The page's terminal shows 24-bit colour, so the VGA palette arrives exactly.
  const std::string bytes =
      RenderFrame(shownValid_ ? &shown_ : nullptr, grid, ColourMode::TrueColour);
  shown_ = grid;
  shownValid_ = true;
  PageWrite(bytes.data(), static_cast<int>(bytes.size()), awaitsAnswer ? 1 : 0);
}

void PageScreen::Finish(const ScreenGrid& grid, int exitCode) {
  Present(grid, false);
  PageFinished(exitCode);
}

namespace {

std::vector<std::uint8_t> Rgba(const Framebuffer& chart) {
  std::vector<std::uint8_t> rgba(std::size_t(Framebuffer::kWidth) * Framebuffer::kHeight * 4);
  std::size_t at = 0;
  for (int y = 0; y < Framebuffer::kHeight; ++y) {
    for (int x = 0; x < Framebuffer::kWidth; ++x) {
      const Rgb colour = kVgaPalette[chart.get(x, y) & 15];
      rgba[at++] = colour.r;
      rgba[at++] = colour.g;
      rgba[at++] = colour.b;
      rgba[at++] = 255;
    }
  }
  return rgba;
}

Key CursorKey(int code, bool shift) {
  static constexpr ArrowKey kArrows[] = {ArrowKey::Left, ArrowKey::Right, ArrowKey::Up,
                                         ArrowKey::Down};
  if (code >= 1 && code <= 4) return Key{KeyKind::Arrow, 0, false, kArrows[code - 1], shift};
  return Key{KeyKind::Char, static_cast<char>(code)};
}

}  // namespace

void PageChartDisplay::ShowAndWait(const Framebuffer& chart, Console&) {
  const std::vector<std::uint8_t> rgba = Rgba(chart);
  PageShowChart(rgba.data(), Framebuffer::kWidth, Framebuffer::kHeight);
}

void PageChartDisplay::ShowWithCursor(const Framebuffer& chart, Console&, ChartCursor& cursor) {
  const std::vector<std::uint8_t> rgba = Rgba(chart);
  PageOpenCursorChart(rgba.data(), Framebuffer::kWidth, Framebuffer::kHeight);
  int values[4] = {};
  for (int kind; (kind = PageNextCursorEvent(values)) != 0;) {
    const bool changed = kind == 1 ? cursor.PointAt(values[0], values[1])
                                   : ApplyCursorKey(cursor, CursorKey(values[2], values[3] != 0));
    if (!changed) continue;
    const std::vector<std::uint8_t> marked = Rgba(MarkedChart(chart, cursor));
    std::string text;
    for (const std::string& line : cursor.Lines()) text += (text.empty() ? "" : "\n") + line;
    PageShowCursorChart(marked.data(), Framebuffer::kWidth, Framebuffer::kHeight, text.data(),
                        static_cast<int>(text.size()));
  }
}

}  // namespace talpore
