#include "platform/web/page_host.h"

#include <emscripten.h>

#include <cstdint>
#include <string>

#include "platform/ansi_render.h"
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

// The colour indices as they are: the page maps them to its palette in one pass, and
// copies them before the program draws again.
EM_JS(void, PageShowChart,
      (const std::uint8_t* indices, int width, int height, const std::uint8_t* palette,
       const char* name), {
  Module.talporePage.showChart(HEAPU8.subarray(indices, indices + width * height), width, height,
                               HEAPU8.slice(palette, palette + 48), UTF8ToString(name));
});

EM_JS(void, PageHideChart, (), { Module.talporePage.hideChart(); });

EM_JS(void, PageFinished, (int exitCode), { Module.talporePage.finished(exitCode); });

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

void PageChartDisplay::ShowAndWait(const Framebuffer& chart, Console& console) {
  const std::string name = chartName_ ? chartName_() : "grafico";
  static_assert(sizeof kVgaPalette == 48, "16 colours of three bytes");
  PageShowChart(chart.data(), Framebuffer::kWidth, Framebuffer::kHeight,
                reinterpret_cast<const std::uint8_t*>(kVgaPalette.data()), name.c_str());
  console.ReadLine(Snapshot::None);
  PageHideChart();
}

}  // namespace talpore
