#pragma once
// The web page as the program's host: keys typed into the page's terminal, the console's
// frames written to it as the same ANSI bytes a real terminal gets, and charts painted on
// the page's canvas. Built only with emscripten; the page's script (web/page.js) supplies
// the other half of every call.
#include <deque>
#include <functional>
#include <cstdint>
#include <string>
#include <vector>

#include "platform/console.h"
#include "platform/graphics.h"
#include "platform/keys.h"
#include "platform/screen_grid.h"

namespace talpore {

// Waits (the page goes on running) until the page has typed keys, then parses them like
// the bytes of a tty. Meanwhile the page may report the pointer over a chart, moved or
// clicked (`pin`): the hook hears it, and the wait for keys goes on. Once, after the
// first screen, the page asks for a warm-up instead: that hook runs, and the wait goes on.
class PageKeySource final : public KeySource {
 public:
  Key NextKey() override;
  void SetPointerHook(std::function<void(int x, int y, bool pin)> hook) {
    pointerHook_ = std::move(hook);
  }
  void SetWarmUpHook(std::function<void()> hook) { warmUpHook_ = std::move(hook); }

 private:
  KeyParser parser_;
  std::deque<Key> queue_;
  std::function<void(int, int, bool)> pointerHook_;
  std::function<void()> warmUpHook_;
};

// Sends each changed frame to the page's terminal; a wait for typed input is marked, so
// the page (and its tests) know which frames the user is asked to answer.
class PageScreen final : public ConsoleObserver {
 public:
  void Start();
  // The last frame, after the program has ended, and the exit code.
  void Finish(const ScreenGrid& grid, int exitCode);

  // Called at every wait for an answer, before its frame goes to the page.
  void SetWaitHook(std::function<void()> hook) { waitHook_ = std::move(hook); }

  void OnWait(const ScreenGrid& grid) override;
  void OnEcho(const ScreenGrid& grid) override { Present(grid, false); }
  void OnQuietWait(const ScreenGrid& grid) override { Present(grid, false); }

 private:
  void Present(const ScreenGrid& grid, bool awaitsAnswer);

  ScreenGrid shown_;
  bool shownValid_ = false;
  std::function<void()> waitHook_;
};

// The chart on the page's canvas in the VGA colours, until a typed line ends: the keys go
// on in one stream, so the keys typed after its Enter belong to the screens that follow,
// exactly as with --keys. Esc and the page's return button stand for Enter.
class PageChartDisplay final : public ChartDisplay {
 public:
  // `chartName` names the chart on show, for the file the page saves it to.
  PageChartDisplay(PageKeySource& keys, std::function<std::string()> chartName = {})
      : keys_(keys), chartName_(std::move(chartName)) {}
  void ShowAndWait(const Framebuffer& chart, Console& console) override;
  // The pointer over the canvas and the keys of the chart's line (arrows, its letters)
  // move the cursor meanwhile, and a click pins; the page shows the marked copy and the read-out under the
  // canvas.
  void ShowWithCursor(const Framebuffer& chart, Console& console, ChartCursor& cursor) override;
  // Maps `chart` into the colour buffer and shows nothing: the buffer and the mapping
  // are ready before the first chart.
  void WarmUp(const Framebuffer& chart);

 private:
  void Show(const Framebuffer& chart, Console& console, ChartCursor* cursor);

  PageKeySource& keys_;
  std::function<std::string()> chartName_;
  std::vector<std::uint8_t> rgba_;  // the chart on show, as the page paints it
};

}  // namespace talpore
