// The chart window of an interactive run, on a private X server: closed by the window
// manager again and again, and lost with its server while a chart is open. The program
// runs in a real terminal (tmux) and must always come back to its text screen.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "tests/platform/graphics_test_support.h"
#include "tests/support/program_run.h"
#include "tests/support/pane_typing.h"
#include "tests/support/tmux_pane.h"
#include "tests/support/virtual_screen.h"
#include "tests/support/window_manager.h"

namespace talpore {
namespace {

namespace fs = std::filesystem;
using testing::AtPrompt;
using testing::CloseLikeAWindowManager;
using testing::HaveTmux;
using testing::PaneLines;
using testing::QuotedProgram;
using testing::ScratchFolder;
using testing::TmuxPane;
using testing::TypeLines;
using testing::VirtualScreen;
using testing::WaitForNoWindow;
using testing::WaitForWindowToShow;

// G(s) = 1/(s(s + 2)) with H = 1, then the root locus; each chart is the direct locus for
// gains up to 10.
const std::vector<std::string> kEntryLines = {"1", "0", "1", "2", "1", "2", "0", "1", "S", "6"};
const std::vector<std::string> kChartLines = {"1", "10"};
const char* const kWindowTitle = "TALPORE";

std::string ProgramScript(const std::string& display, const fs::path& charts) {
  return "env TERM=xterm-256color COLORTERM=truecolor DISPLAY=" + display + " TMPDIR='" +
         charts.string() + "' " + QuotedProgram() + "\necho talpore-exit=$?";
}


std::vector<fs::path> SavedCharts(const fs::path& folder) {
  std::vector<fs::path> charts;
  for (const auto& entry : fs::directory_iterator(folder)) charts.push_back(entry.path());
  return charts;
}

TEST(ChartWindow, AHundredWindowManagerClosesInARowEachReturnToTheTextScreen) {
  if (!HaveTmux()) GTEST_SKIP() << "tmux is not installed";
  VirtualScreen server;
  if (server.display().empty()) GTEST_SKIP() << "Xvfb is not available";
  ScratchFolder charts("wmclose");
  TmuxPane pane(80, 25, ProgramScript(server.display(), charts.path()));
  TypeLines(pane, kEntryLines);
  ASSERT_TRUE(pane.WaitUntil(AtPrompt)) << pane.Capture();
  for (int close = 1; close <= 100; ++close) {
    SCOPED_TRACE("close " + std::to_string(close));
    TypeLines(pane, kChartLines);
    ASSERT_EQ(CloseLikeAWindowManager(server.display(), kWindowTitle), "closed") << pane.Capture();
    ASSERT_TRUE(pane.WaitUntil(AtPrompt)) << pane.Capture();
  }
  EXPECT_TRUE(SavedCharts(charts.path()).empty());  // every close was a close, no fallback
  TypeLines(pane, {"0", "0"});
  EXPECT_TRUE(pane.WaitFor("talpore-exit=0")) << pane.Capture();
}

// The notice rows of a saved chart as the pane shows them, joined: the path is on one row
// with the prompt, or cut into rows of its own.
std::string NoticeText(const std::vector<std::string>& rows, std::size_t& firstRow) {
  firstRow = rows.size();
  while (firstRow > 0 && rows[firstRow - 1].find("Grafico salvato in") == std::string::npos)
    --firstRow;
  if (firstRow == 0) return "";
  --firstRow;
  std::string text;
  for (std::size_t i = firstRow; i < rows.size(); ++i) text += rows[i];
  return text;
}

// The chart the scripted run records for the same keys: the reference picture.
std::vector<std::uint8_t> RecordedChart() {
  std::string keys;
  for (const std::string& line : kEntryLines) keys += line + "\n";
  for (const std::string& line : kChartLines) keys += line + "\n";
  const testing::ProgramRun run = testing::RunProgram(keys + "\n0\n0\n");
  std::vector<std::uint8_t> rgb;
  if (run.charts.size() == 1) {
    if (const auto image = testing::ReadPng(run.charts[0])) rgb = image->rgb;
  }
  fs::remove_all(run.directory);
  return rgb;
}

// The text screen of the same session with no display at all, at the saved chart's notice.
std::vector<std::string> ScreenWithoutDisplay() {
  ScratchFolder charts("nodisplay");
  TmuxPane pane(80, 25, ProgramScript("", charts.path()));
  TypeLines(pane, kEntryLines);
  if (!pane.WaitUntil(AtPrompt)) return {};
  TypeLines(pane, kChartLines);
  if (!pane.WaitFor("premi INVIO")) return {};
  const std::vector<std::string> rows = PaneLines(pane.Capture());
  TypeLines(pane, {"", "0", "0"});
  pane.WaitFor("talpore-exit=");
  return rows;
}

// The server dies while the chart is open: the chart is saved as a PNG and its path shown,
// the rest of the text screen untouched by anything the window system may say, and the
// session goes on. (A display refused at start-up is the display test's: here the dead
// server's number may be taken by another at once.)
TEST(ChartWindow, AnXServerKilledWhileAChartIsOpenLeavesTheChartAsAPngAndTheSessionGoesOn) {
  if (!HaveTmux()) GTEST_SKIP() << "tmux is not installed";
  VirtualScreen server;
  if (server.display().empty()) GTEST_SKIP() << "Xvfb is not available";
  ScratchFolder charts("xkill");
  TmuxPane pane(80, 25, ProgramScript(server.display(), charts.path()));
  TypeLines(pane, kEntryLines);
  ASSERT_TRUE(pane.WaitUntil(AtPrompt)) << pane.Capture();
  TypeLines(pane, kChartLines);
  ASSERT_EQ(WaitForWindowToShow(server.display(), kWindowTitle), "shown") << pane.Capture();
  server.Kill();

  const std::vector<std::uint8_t> reference = RecordedChart();
  ASSERT_EQ(reference.size(), 640u * 480u * 3u);
  const std::vector<std::string> expected = ScreenWithoutDisplay();
  ASSERT_EQ(expected.size(), 25u);
  ASSERT_TRUE(pane.WaitFor("premi INVIO")) << pane.Capture();
  const std::vector<std::string> rows = PaneLines(pane.Capture());
  ASSERT_EQ(rows.size(), 25u);
  std::size_t firstNoticeRow = 0;
  const std::string notice = NoticeText(rows, firstNoticeRow);
  const std::vector<fs::path> saved = SavedCharts(charts.path());
  ASSERT_EQ(saved.size(), 1u) << notice;
  EXPECT_NE(notice.find(saved[0].string()), std::string::npos) << notice;
  const auto image = testing::ReadPng(saved[0].string());
  ASSERT_TRUE(image.has_value()) << saved[0];
  EXPECT_EQ(image->width, 640);
  EXPECT_EQ(image->height, 480);
  EXPECT_TRUE(image->rgb == reference) << saved[0];
  // The two notices name different folders, so one may take a row more than the other.
  std::size_t expectedNoticeRow = 0;
  NoticeText(expected, expectedNoticeRow);
  for (std::size_t row = 0; row < std::min(firstNoticeRow, expectedNoticeRow); ++row)
    EXPECT_EQ(rows[row], expected[row]) << "row " << row + 1;
  pane.SendKeys("Enter");
  ASSERT_TRUE(pane.WaitUntil(AtPrompt)) << pane.Capture();
  TypeLines(pane, {"0", "0"});
  EXPECT_TRUE(pane.WaitFor("talpore-exit=0")) << pane.Capture();
}

// The state of the pane's program (and of its window process), for a failure message.
std::string ProgramState(const TmuxPane& pane) {
  std::string state;
  for (int pid = pane.ChildPid(), depth = 0; pid > 0 && depth < 2; ++depth) {
    std::ifstream stat("/proc/" + std::to_string(pid) + "/stat");
    std::string fields;
    std::getline(stat, fields);
    std::ifstream wchan("/proc/" + std::to_string(pid) + "/wchan");
    std::string waiting;
    wchan >> waiting;
    state += "[" + fields.substr(0, 60) + " in " + waiting + "] ";
    std::ifstream children("/proc/" + std::to_string(pid) + "/task/" + std::to_string(pid) +
                           "/children");
    pid = 0;
    children >> pid;
  }
  return state;
}

// With a chart open, the terminal still answers: Enter typed there closes the window; Ctrl-Z
// stops the program, and after fg its text screen is back beside the window; Ctrl-C ends
// the run, and the window with it. Under dash, whose job control leaves the tty alone.
TEST(ChartWindow, WhileAChartIsOpenTheTerminalStillAnswers) {
  if (!HaveTmux()) GTEST_SKIP() << "tmux is not installed";
  if (std::system("command -v dash >/dev/null 2>&1") != 0) GTEST_SKIP() << "no dash";
  VirtualScreen server;
  if (server.display().empty()) GTEST_SKIP() << "Xvfb is not available";
  ScratchFolder charts("terminal");
  TmuxPane pane(80, 25,
                "exec env PS1='$ ' TERM=xterm-256color COLORTERM=truecolor DISPLAY=" +
                    server.display() + " TMPDIR='" + charts.path().string() + "' dash -i");
  ASSERT_TRUE(pane.WaitFor("$")) << pane.Capture();
  TypeLines(pane, {QuotedProgram()});
  TypeLines(pane, kEntryLines);
  ASSERT_TRUE(pane.WaitUntil(AtPrompt)) << ProgramState(pane) << "\n" << pane.Capture();

  TypeLines(pane, kChartLines);
  ASSERT_EQ(WaitForWindowToShow(server.display(), kWindowTitle), "shown") << pane.Capture();
  pane.SendKeys("Enter");
  EXPECT_EQ(WaitForNoWindow(server.display(), kWindowTitle), "gone");
  ASSERT_TRUE(pane.WaitUntil(AtPrompt)) << ProgramState(pane) << "\n" << pane.Capture();

  TypeLines(pane, kChartLines);
  ASSERT_EQ(WaitForWindowToShow(server.display(), kWindowTitle), "shown") << pane.Capture();
  pane.SendKeys("C-z");
  ASSERT_TRUE(pane.WaitFor("Stopped")) << pane.Capture();
  EXPECT_EQ(WaitForWindowToShow(server.display(), kWindowTitle), "shown");
  TypeLines(pane, {"fg"});
  ASSERT_TRUE(pane.WaitFor("0 - ritorno al menu precedente.")) << pane.Capture();
  EXPECT_NE(pane.Capture().find("LUOGO DELLE RADICI"), std::string::npos) << pane.Capture();
  ASSERT_EQ(CloseLikeAWindowManager(server.display(), kWindowTitle), "closed");
  ASSERT_TRUE(pane.WaitUntil(AtPrompt)) << ProgramState(pane) << "\n" << pane.Capture();

  TypeLines(pane, kChartLines);
  ASSERT_EQ(WaitForWindowToShow(server.display(), kWindowTitle), "shown") << pane.Capture();
  pane.SendKeys("C-c");
  EXPECT_EQ(WaitForNoWindow(server.display(), kWindowTitle), "gone");
  ASSERT_TRUE(pane.WaitFor("interrotto dal segnale SIGINT")) << pane.Capture();
  TypeLines(pane, {"echo talpore-exit=$?"});
  EXPECT_TRUE(pane.WaitFor("talpore-exit=130")) << pane.Capture();
  EXPECT_TRUE(SavedCharts(charts.path()).empty());
}

}  // namespace
}  // namespace talpore
