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

// The typed bytes, or the pointer's chart pixel in position[0..1]: -1 where it moved,
// -2 where it clicked; -3 asks for the warm-up.
EM_ASYNC_JS(int, PageReadKeys, (char* buffer, int capacity, int* position), {
  const typed = await Module.talporePage.readKeys(capacity);
  if (typed.warmUp) return -3;
  if (typed.pointer) {
    HEAP32.set(typed.pointer, position >> 2);
    return typed.pin ? -2 : -1;
  }
  HEAPU8.set(typed, buffer);
  return typed.length;
});

// The chart as RGBA bytes, which the page copies before the program draws again.
EM_JS(void, PageShowChart, (const std::uint8_t* rgba, int width, int height, const char* name), {
  Module.talporePage.showChart(HEAPU8.subarray(rgba, rgba + width * height * 4), width, height,
                               UTF8ToString(name));
});

EM_JS(void, PageHideChart, (), { Module.talporePage.hideChart(); });

EM_JS(void, PageFinished, (int exitCode), { Module.talporePage.finished(exitCode); });

// The marked copy of the chart on show and its read-out (web/chart_cursor.js).
EM_JS(void, PageShowCursorChart, (const std::uint8_t* rgba, int count, const char* text, int length), {
  Module.talporePage.showCursorChart(HEAPU8.subarray(rgba, rgba + count * 4),
                                     new TextDecoder().decode(HEAPU8.slice(text, text + length)));
});

namespace talpore {

Key PageKeySource::NextKey() {
  while (queue_.empty()) {
    char buffer[256];
    int position[2] = {};
    const int n = PageReadKeys(buffer, static_cast<int>(sizeof buffer), position);
    if (n == -3) {
      if (warmUpHook_) warmUpHook_();
      continue;
    }
    if (n < 0) {
      if (pointerHook_) pointerHook_(position[0], position[1], n == -2);
      continue;
    }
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

void PageScreen::OnWait(const ScreenGrid& grid) {
  if (waitHook_) waitHook_();
  Present(grid, true);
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

// The VGA colours of the chart's indices, in the buffer kept for it. Mapped here, in
// compiled code, rather than by the page's script, which would run the loop cold on a
// page's first chart.
const std::uint8_t* Rgba(const Framebuffer& chart, std::vector<std::uint8_t>& rgba) {
  rgba.resize(std::size_t(Framebuffer::kWidth) * Framebuffer::kHeight * 4);
  const std::uint8_t* index = chart.data();
  for (std::size_t at = 0; at < rgba.size(); at += 4) {
    const Rgb colour = kVgaPalette[*index++ & 15];
    rgba[at] = colour.r;
    rgba[at + 1] = colour.g;
    rgba[at + 2] = colour.b;
    rgba[at + 3] = 255;
  }
  return rgba.data();
}

// Moves the cursor with the keys of the chart's line and shows each change on the page.
class PageCursor final : public KeyListener {
 public:
  PageCursor(const Framebuffer& chart, ChartCursor& cursor, std::vector<std::uint8_t>& rgba)
      : chart_(chart), cursor_(cursor), rgba_(rgba) {}
  void OnKey(const Key& key) override {
    if (ApplyCursorKey(cursor_, key)) Show();
  }
  // A click pins the point under it, as in the window.
  void PointAt(int x, int y, bool pin) {
    if (cursor_.PointAt(x, y) && (!pin || cursor_.Pin())) Show();
  }

 private:
  void Show() {
    const Framebuffer marked = MarkedChart(chart_, cursor_);
    std::string text;
    for (const std::string& line : cursor_.Lines()) text += (text.empty() ? "" : "\n") + line;
    PageShowCursorChart(Rgba(marked, rgba_), Framebuffer::kWidth * Framebuffer::kHeight,
                        text.data(), static_cast<int>(text.size()));
  }

  const Framebuffer& chart_;
  ChartCursor& cursor_;
  std::vector<std::uint8_t>& rgba_;
};

}  // namespace

void PageChartDisplay::ShowAndWait(const Framebuffer& chart, Console& console) {
  Show(chart, console, nullptr);
}

void PageChartDisplay::ShowWithCursor(const Framebuffer& chart, Console& console,
                                      ChartCursor& cursor) {
  Show(chart, console, &cursor);
}

void PageChartDisplay::WarmUp(const Framebuffer& chart) { Rgba(chart, rgba_); }

void PageChartDisplay::Show(const Framebuffer& chart, Console& console, ChartCursor* cursor) {
  const std::string name = chartName_ ? chartName_() : "grafico";
  PageShowChart(Rgba(chart, rgba_), Framebuffer::kWidth, Framebuffer::kHeight, name.c_str());
  if (cursor) {
    PageCursor pageCursor(chart, *cursor, rgba_);
    keys_.SetPointerHook(
        [&pageCursor](int x, int y, bool pin) { pageCursor.PointAt(x, y, pin); });
    console.ReadLine(Snapshot::None, &pageCursor);
    keys_.SetPointerHook({});
  } else {
    console.ReadLine(Snapshot::None);
  }
  PageHideChart();
}

}  // namespace talpore
