// The chart cursor in a real window on a private X server: the real mouse (xdotool) moves
// over a Bode chart, and the strip below the chart shows the read-out of the pulsation
// under it, the same line the run records in NNNN.readout.
#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <numbers>
#include <string>
#include <thread>
#include <vector>

#include "platform/readout_strip.h"
#include "platform/vga_palette.h"
#include "tests/support/child_report.h"
#include "tests/support/program_run.h"
#include "tests/support/scratch_folder.h"
#include "tests/support/pane_typing.h"
#include "tests/support/tmux_pane.h"
#include "tests/support/virtual_screen.h"
// Xlib last: its macros (None, DisplayWidth) would clash with the headers above.
#include "tests/support/window_manager.h"

namespace talpore {
namespace {

namespace fs = std::filesystem;
using testing::AtPrompt;
using testing::QuotedProgram;
using testing::ScratchFolder;
using testing::TmuxPane;
using testing::TypeLines;
using testing::VirtualScreen;

bool HaveXdotool() { return std::system("command -v xdotool >/dev/null 2>&1") == 0; }

// The lines of the first NNNN.readout of the folder once it has `count` of them.
std::vector<std::string> WaitForReadouts(const fs::path& folder, std::size_t count) {
  for (int waited = 0; waited < 15000; waited += 50) {
    for (const auto& entry : fs::directory_iterator(folder)) {
      if (entry.path().extension() != ".readout") continue;
      const auto lines = testing::SplitLines(testing::ReadWhole(entry.path()));
      if (lines.size() >= count) return lines;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
  }
  return {};
}

std::vector<std::string> Split(const std::string& line, const std::string& separator) {
  std::vector<std::string> parts;
  std::size_t from = 0;
  for (std::size_t at; (at = line.find(separator, from)) != std::string::npos;
       from = at + separator.size())
    parts.push_back(line.substr(from, at - from));
  parts.push_back(line.substr(from));
  return parts;
}

// Compares the window's strip, read back from the server, with the strip of these lines.
std::string CompareStrip(const std::string& display, const std::vector<std::string>& lines) {
  Framebuffer expected;
  PaintStrip(expected, lines, true);
  return testing::WithDeadline([&]() -> std::string {
    testing::WindowManagerStandIn manager(display);
    if (!manager.connected()) return "no connection";
    Display* x = XOpenDisplay(display.c_str());
    const Window window = manager.WaitForWindow("TALPORE");
    if (!x || window == 0) return "no window";
    // The picture may lag the read-out file by a frame: look again for a while.
    std::string verdict = "no picture";
    for (int attempt = 0; attempt < 50; ++attempt) {
      XImage* image = XGetImage(x, window, 0, Framebuffer::kHeight, Framebuffer::kWidth,
                                kStripHeight, AllPlanes, ZPixmap);
      if (!image) return "no image";
      verdict = "same";
      for (int y = 0; y < kStripHeight && verdict == "same"; ++y) {
        for (int px = 0; px < Framebuffer::kWidth; ++px) {
          const Rgb c = kVgaPalette[expected.get(px, y)];
          const unsigned long want = (c.r << 16) | (c.g << 8) | c.b;
          if ((XGetPixel(image, px, y) & 0xFFFFFF) != want) {
            verdict = "differs at " + std::to_string(px) + "," + std::to_string(y);
            break;
          }
        }
      }
      XDestroyImage(image);
      if (verdict == "same") break;
      std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
    XCloseDisplay(x);
    return verdict;
  });
}

std::string Six(double v) {
  char text[32];
  std::snprintf(text, sizeof text, "%.6g", v);
  return text;
}

// 1/(s + 1) from 0.1 rad/s over 2 decades; the mouse at column 170 of the Bode gain frame
// (30..310) is halfway along its logarithmic axis: w = 0.1·100^(140/280) = 1.
TEST(ChartCursorWindow, TheRealMouseOverABodeChartShowsItsReadoutInTheStrip) {
  if (!testing::HaveTmux()) GTEST_SKIP() << "tmux is not installed";
  if (!HaveXdotool()) GTEST_SKIP() << "xdotool is not installed";
  VirtualScreen server;
  if (server.display().empty()) GTEST_SKIP() << "Xvfb is not available";
  ScratchFolder folder("cursorwindow");
  const fs::path record = folder.path() / "rec";
  TmuxPane pane(80, 25,
                "env TERM=xterm-256color DISPLAY=" + server.display() + " TMPDIR='" +
                    folder.path().string() + "' " + QuotedProgram() + " --record '" +
                    record.string() + "'\necho talpore-exit=$?");
  TypeLines(pane, {"1", "0", "1", "1", "1", "1", "1", "S"});
  ASSERT_TRUE(pane.WaitUntil(AtPrompt)) << pane.Capture();
  TypeLines(pane, {"2", "1", "1E-1", "2"});
  ASSERT_EQ(testing::WaitForWindowToShow(server.display(), "TALPORE"), "shown") << pane.Capture();

  const std::string xdotool = "DISPLAY=" + server.display() +
                              " xdotool search --name '^TALPORE$' ";
  ASSERT_EQ(std::system((xdotool + "mousemove --window %1 170 100 >/dev/null 2>&1").c_str()), 0);
  const std::vector<std::string> lines = WaitForReadouts(record, 1);
  ASSERT_FALSE(lines.empty()) << pane.Capture();
  const std::vector<std::string> strip = Split(lines.back(), " | ");
  ASSERT_EQ(strip.size(), 3u) << lines.back();
  const double w = 0.1 * std::pow(100.0, 140 / 280.0);
  EXPECT_EQ(strip[0], "ω = " + Six(w) + " rad/s   modulo = " +
                          Six(-10 * std::log10(1 + w * w)) + " dB (" +
                          Six(1 / std::sqrt(1 + w * w)) + ")   fase = " +
                          Six(-std::atan(w) * 180 / std::numbers::pi) + "°");
  EXPECT_EQ(CompareStrip(server.display(), strip), "same");

  // A click pins the point under the mouse: the same read-out once more.
  ASSERT_EQ(std::system((xdotool + "mousemove --window %1 170 100 click 1 >/dev/null 2>&1").c_str()),
            0);
  const std::vector<std::string> pinned = WaitForReadouts(record, 2);
  ASSERT_GE(pinned.size(), 2u);
  EXPECT_EQ(pinned.back(), lines.back());

  pane.SendKeys("Enter");  // typed in the terminal, the wait for Enter ends as before
  ASSERT_TRUE(pane.WaitUntil(AtPrompt)) << pane.Capture();
  TypeLines(pane, {"0", "0"});
  EXPECT_TRUE(pane.WaitFor("talpore-exit=0")) << pane.Capture();
}

}  // namespace
}  // namespace talpore
