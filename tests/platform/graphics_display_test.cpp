// How a finished chart is shown: recorded in scripted runs, saved as a PNG whose path is
// on the text screen when there is no display, and in a real window under Xvfb.
#include <SDL.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <functional>
#include <map>
#include <optional>
#include <sstream>

#include "platform/chart_display.h"
#include "platform/console.h"
#include "platform/keys.h"
#include "platform/raster.h"
#include "platform/vga_palette.h"
#include "tests/platform/graphics_test_support.h"
#include "tests/support/child_report.h"
#include "tests/support/scratch_folder.h"
#include "tests/support/temp_folder.h"
#include "tests/support/virtual_screen.h"

namespace talpore {
namespace {

namespace fs = std::filesystem;

// Sets or clears environment variables for one test and puts them back afterwards.
class ScopedEnvironment {
 public:
  void Set(const char* name, const char* value) {
    if (!saved_.count(name)) {
      const char* old = std::getenv(name);
      saved_[name] = old ? std::optional<std::string>(old) : std::nullopt;
    }
    if (value)
      ::setenv(name, value, 1);
    else
      ::unsetenv(name);
  }
  ~ScopedEnvironment() {
    for (const auto& [name, value] : saved_)
      value ? ::setenv(name.c_str(), value->c_str(), 1) : ::unsetenv(name.c_str());
  }

 private:
  std::map<std::string, std::optional<std::string>> saved_;
};

void ClearDisplay(ScopedEnvironment& env) {
  env.Set("DISPLAY", nullptr);
  env.Set("WAYLAND_DISPLAY", nullptr);
  env.Set("SDL_VIDEODRIVER", nullptr);
}

// The bottom row the console showed while it waited quietly for the chart's Enter.
struct WaitWatcher final : ConsoleObserver {
  std::vector<std::string> bottomRows;
  int quietWaits = 0;
  void OnWait(const ScreenGrid&) override {}
  void OnEcho(const ScreenGrid&) override {}
  void OnQuietWait(const ScreenGrid& grid) override {
    ++quietWaits;
    bottomRows.clear();
    for (int y = 1; y <= ScreenGrid::kRows; ++y) {
      std::string row;
      for (int x = 1; x <= ScreenGrid::kColumns; ++x) row += char(grid.at(x, y).ch);
      while (!row.empty() && row.back() == ' ') row.pop_back();
      bottomRows.push_back(row);
    }
  }
  const std::string& Row(int y) const { return bottomRows.at(y - 1); }
};

// The path of the saved chart as the bottom rows show it: on row 25 between
// "Grafico salvato in " and " - premi INVIO", or, when too long, on rows of its own.
std::string SavedPathOnScreen(const WaitWatcher& watcher) {
  const std::string prefix = "Grafico salvato in ", suffix = " - premi INVIO";
  const std::string& last = watcher.Row(25);
  if (last.rfind(prefix, 0) == 0 && last.size() > prefix.size() + suffix.size() &&
      last.substr(last.size() - suffix.size()) == suffix)
    return last.substr(prefix.size(), last.size() - prefix.size() - suffix.size());
  if (last != "premi INVIO") return "";
  int first = 24;
  while (first > 1 && watcher.Row(first) != "Grafico salvato in:") --first;
  std::string path;
  for (int y = first + 1; y < 25; ++y) path += watcher.Row(y);
  return first > 1 ? path : "";
}

Framebuffer TestChart() {
  Framebuffer chart;
  RasterBar(chart, 80, 30, 600, 450, 3);
  RasterLine(chart, 80, 30, 600, 30, 3, 12);
  RasterLine(chart, 90, 440, 590, 40, 3, 14);
  return chart;
}

int Differences(const testing::PngImage& image, const Framebuffer& frame) {
  int differences = 0;
  for (int i = 0; i < 640 * 480; ++i) {
    const Rgb c = kVgaPalette[frame.data()[i]];
    differences +=
        image.rgb[3 * i] != c.r || image.rgb[3 * i + 1] != c.g || image.rgb[3 * i + 2] != c.b;
  }
  return differences;
}

TEST(GraphicsDisplay, ScriptedRunRecordsEachChartAndReadsOneLine) {
  const testing::TempFolder dir("scripted");
  Recorder recorder((dir / "rec").string());
  ScriptedKeys keys("ignored\nnext\n");
  WaitWatcher watcher;
  Console console(keys, &watcher);
  ScriptedChartDisplay display(&recorder);
  const Framebuffer chart = TestChart();
  display.ShowAndWait(chart, console);
  EXPECT_EQ(watcher.quietWaits, 1);
  EXPECT_EQ(keys.Remaining(), 5u);  // "next" and its Enter are left
  display.ShowAndWait(Framebuffer{}, console);
  const auto first = testing::ReadPng((dir / "rec" / "0001.png").string());
  ASSERT_TRUE(first.has_value());
  EXPECT_EQ(Differences(*first, chart), 0);
  EXPECT_TRUE(fs::exists(dir / "rec" / "0002.png"));
  EXPECT_FALSE(fs::exists(dir / "rec" / "0001.txt"));
  // Without a recorder the wait still takes its line, and at the end of the keys it ends.
  ScriptedChartDisplay unrecorded(nullptr);
  EXPECT_THROW(unrecorded.ShowAndWait(chart, console), InputEnded);
}

TEST(GraphicsDisplay, WithoutDisplayThePngPathIsOnTheTextScreen) {
  ScopedEnvironment env;
  ClearDisplay(env);
  const testing::TempFolder dir("nodisplay");
  env.Set("TMPDIR", dir.path().c_str());
  Recorder recorder((dir / "rec").string());
  ScriptedKeys keys("\n");
  WaitWatcher watcher;
  Console console(keys, &watcher);
  InteractiveChartDisplay display(&recorder);
  const Framebuffer chart = TestChart();
  display.ShowAndWait(chart, console);
  ASSERT_EQ(watcher.quietWaits, 1);
  const std::string path = SavedPathOnScreen(watcher);
  ASSERT_FALSE(path.empty()) << watcher.Row(25);
  EXPECT_EQ(fs::path(path).parent_path(), dir.path());
  EXPECT_EQ(fs::path(path).filename().string().rfind("talpore-chart-", 0), 0u);
  const auto saved = testing::ReadPng(path);
  ASSERT_TRUE(saved.has_value());
  EXPECT_EQ(Differences(*saved, chart), 0);
  // The recorder of an interactive run gets the chart too.
  const auto recorded = testing::ReadPng((dir / "rec" / "0001.png").string());
  ASSERT_TRUE(recorded.has_value());
  EXPECT_EQ(Differences(*recorded, chart), 0);
  // A second chart never overwrites the first.
  ScriptedKeys moreKeys("\n");
  Console second(moreKeys, &watcher);
  display.ShowAndWait(Framebuffer{}, second);
  EXPECT_NE(SavedPathOnScreen(watcher), path);
  EXPECT_EQ(Differences(*testing::ReadPng(path), chart), 0);
}

TEST(GraphicsDisplay, NeitherDisplayNorWritableTempStillWaitsForEnter) {
  ScopedEnvironment env;
  ClearDisplay(env);
  env.Set("TMPDIR", "/nonexistent-talpore-dir/sub");
  ScriptedKeys keys("\n");
  WaitWatcher watcher;
  Console console(keys, &watcher);
  InteractiveChartDisplay display(nullptr);
  display.ShowAndWait(TestChart(), console);
  EXPECT_EQ(watcher.quietWaits, 1);
  EXPECT_EQ(watcher.Row(25), "Impossibile mostrare o salvare il grafico - premi INVIO");
  EXPECT_EQ(keys.Remaining(), 0u);
}

TEST(GraphicsDisplay, LongPathsGetRowsOfTheirOwnWithinEightyColumns) {
  const std::string shortPath = "/tmp/talpore-chart-12-1.png";
  EXPECT_EQ(
      SavedChartNotice(shortPath),
      std::vector<std::string>{"Grafico salvato in /tmp/talpore-chart-12-1.png - premi INVIO"});
  for (std::size_t length : {47u, 48u, 80u, 81u, 400u, 5000u}) {
    const std::string path = "/" + std::string(length - 1, 'd');
    const auto rows = SavedChartNotice(path);
    SCOPED_TRACE(length);
    ASSERT_FALSE(rows.empty());
    EXPECT_LE(rows.size(), std::size_t(ScreenGrid::kRows));
    for (const auto& r : rows) EXPECT_LE(r.size(), 80u);
    EXPECT_NE(rows.back().find("premi INVIO"), std::string::npos);
    if (length <= 400) {
      std::string joined;
      for (const auto& r : rows) joined += r;
      EXPECT_NE(joined.find(path), std::string::npos);
    }
  }
}

TEST(GraphicsDisplay, InvisibleVideoDriverCountsAsNoDisplay) {
  ScopedEnvironment env;
  ClearDisplay(env);
  for (const char* driver : {"dummy", "offscreen", "no-such-driver"}) {
    env.Set("SDL_VIDEODRIVER", driver);
    EXPECT_EQ(ShowInWindow(TestChart()), WindowOutcome::NoDisplay) << driver;
  }
  env.Set("SDL_VIDEODRIVER", nullptr);
  EXPECT_EQ(ShowInWindow(TestChart()), WindowOutcome::NoDisplay);
}

using testing::VirtualScreen;

// The window runs in a child process that leaves with _exit: SDL loads and unloads the X
// and D-Bus client libraries itself, and their one-time allocations must not count as this
// program's leaks.
std::string InChild(const std::function<std::string()>& body) {
  return testing::WithDeadline(body, 60000);
}

void PushKey(SDL_Keycode key) {
  SDL_Event event{};
  event.type = SDL_KEYDOWN;
  event.key.keysym.sym = key;
  SDL_PushEvent(&event);
}

TEST(GraphicsDisplay, WindowUnderXvfbShowsTheChartAndReturnsOnEnterOrClose) {
  VirtualScreen screen;
  if (screen.display().empty()) GTEST_SKIP() << "Xvfb is not available";
  ScopedEnvironment env;
  ClearDisplay(env);
  env.Set("DISPLAY", screen.display().c_str());
  const Framebuffer chart = TestChart();
  const std::string report = InChild([&] {
    int cyan = 0, yellow = 0, width = 0, height = 0;
    const auto readBack = [&](SDL_Window*, SDL_Renderer* renderer) {
      SDL_GetRendererOutputSize(renderer, &width, &height);
      std::vector<Uint32> pixels(std::size_t(width) * height);
      if (SDL_RenderReadPixels(renderer, nullptr, SDL_PIXELFORMAT_ARGB8888, pixels.data(),
                               width * 4) == 0)
        for (Uint32 p : pixels) {
          cyan += (p & 0xFFFFFF) == 0x00AAAA;
          yellow += (p & 0xFFFFFF) == 0xFFFF55;
        }
      PushKey(SDLK_RETURN);
    };
    const bool enter = ShowInWindow(chart, readBack) == WindowOutcome::Enter;
    return std::to_string(enter) + " " + std::to_string(width) + " " + std::to_string(height) +
           " " + std::to_string(cyan) + " " + std::to_string(yellow);
  });
  std::istringstream fields(report);
  int enter = 0, width = 0, height = 0, cyan = 0, yellow = 0;
  ASSERT_TRUE(fields >> enter >> width >> height >> cyan >> yellow) << report;
  EXPECT_EQ(enter, 1);
  ASSERT_GE(width, 640);
  ASSERT_GE(height, 480);
  const int scale = width / 640;
  EXPECT_EQ(width, 640 * scale);  // a whole factor, aspect kept
  EXPECT_EQ(height, 480 * scale);
  const auto lit = testing::LitPixels(chart);
  int chartCyan = 0, chartYellow = 0;
  for (auto [x, y] : lit) {
    chartCyan += chart.get(x, y) == 3;
    chartYellow += chart.get(x, y) == 14;
  }
  EXPECT_EQ(cyan, chartCyan * scale * scale);
  EXPECT_EQ(yellow, chartYellow * scale * scale);

  const std::string closing = InChild([&] {
    bool shown = false;
    const auto closeIt = [&](SDL_Window*, SDL_Renderer*) {
      shown = true;
      SDL_Event quit{};
      quit.type = SDL_QUIT;
      SDL_PushEvent(&quit);
    };
    const bool closed = ShowInWindow(chart, closeIt) == WindowOutcome::Closed;
    // Other keys do not end the wait; the keypad's Enter does.
    const auto otherKeysThenEnter = [](SDL_Window*, SDL_Renderer*) {
      PushKey(SDLK_a);
      PushKey(SDLK_SPACE);
      PushKey(SDLK_KP_ENTER);
    };
    const bool entered = ShowInWindow(chart, otherKeysThenEnter) == WindowOutcome::Enter;
    return std::string(shown && closed ? "closed" : "open") + (entered ? " entered" : " waiting");
  });
  EXPECT_EQ(closing, "closed entered");
}

// The window's process dying without a word (as it does when its X server goes away), and
// a display that refuses the connection at start-up: both leave the chart as a PNG whose
// path is on the text screen, and the wait for Enter goes on there.
TEST(GraphicsDisplay, AWindowThatCannotStayOrCannotOpenFallsBackToThePng) {
  VirtualScreen screen;
  if (screen.display().empty()) GTEST_SKIP() << "Xvfb is not available";
  const char* refusing = ":65000";
  if (fs::exists("/tmp/.X11-unix/X65000")) GTEST_SKIP() << "display :65000 is in use";
  const Framebuffer chart = TestChart();
  const struct {
    std::string display;
    WindowShownHook shown;
  } cases[] = {
      {screen.display(), [](SDL_Window*, SDL_Renderer*) { ::raise(SIGKILL); }},
      {refusing, {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.display);
    ScopedEnvironment env;
    ClearDisplay(env);
    env.Set("DISPLAY", c.display.c_str());
    const testing::ScratchFolder dir("fallback");
    env.Set("TMPDIR", dir.path().c_str());
    ScriptedKeys keys("\n");
    WaitWatcher watcher;
    Console console(keys, &watcher);
    InteractiveChartDisplay display(nullptr, c.shown);
    display.ShowAndWait(chart, console);
    EXPECT_EQ(watcher.quietWaits, 1);
    EXPECT_EQ(keys.Remaining(), 0u);
    const std::string path = SavedPathOnScreen(watcher);
    ASSERT_FALSE(path.empty()) << watcher.Row(25);
    const auto saved = testing::ReadPng(path);
    ASSERT_TRUE(saved.has_value());
    EXPECT_EQ(Differences(*saved, chart), 0);
  }
}

}  // namespace
}  // namespace talpore
