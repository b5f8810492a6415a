/*
 * Shows a finished chart and waits until the user is done with it. Both displays first pass the
 * chart to Record, which yields the log for the cursor's read-outs, and then wait. The scripted
 * one reads a console line; the interactive one runs the window process and lets its outcome
 * decide between returning, reading a line on the console, and saving a PNG with a notice on the
 * text screen. The same log serves whichever wait follows.
 */
#include "platform/chart_display.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <memory>

#include "platform/chart_display_factory.h"
#include "platform/console.h"
#include "platform/cursor_wait.h"
#include "platform/png_writer.h"
#include "platform/window_process.h"

namespace talpore {
namespace {

constexpr int kColumns = ScreenGrid::kColumns;
constexpr int kNameAttempts = 1000;

// The chart as the next NNNN.png; the log of its read-outs goes beside it.
ReadoutLog Record(Recorder* recorder, const Framebuffer& chart) {
  if (!recorder) return ReadoutLog("");
  // Asked for once, so that the picture and its read-outs share a number, as in 0007.png and
  // 0007.readout.
  const int index = recorder->NextIndex();
  WritePng(recorder->PathFor(index, "png"), chart);
  return ReadoutLog(recorder->PathFor(index, "readout"));
}

// The wait for Enter on the console, the keys moving the cursor when there is one.
void ReadChartLine(Console& console, ChartCursor* cursor, const ReadoutLog& log) {
  if (!cursor) {
    console.ReadLine(Snapshot::None);
    return;
  }
  CursorKeyListener listener(*cursor, log);
  console.ReadLine(Snapshot::None, &listener);
}

std::string TempDirectory() {
  const char* dir = std::getenv("TMPDIR");
  std::string path = (dir && *dir) ? dir : "/tmp";
  while (path.size() > 1 && path.back() == '/') path.pop_back();
  return path;
}

// White on black on the bottom rows, then the wait; the caller redraws the text screen.
void ShowNoticeAndWait(Console& console, const std::vector<std::string>& rows,
                       ChartCursor* cursor, const ReadoutLog& log) {
  const int colour = console.TextColor(), background = console.Background();
  // Three rows give 23..25. With more than 25 rows SetWindow would ignore the rectangle and
  // ClearWindow would blank whatever window was set before; SavedChartNotice keeps to that limit.
  const int first = ScreenGrid::kRows - int(rows.size()) + 1;
  console.SetWindow(1, first, kColumns, ScreenGrid::kRows);
  console.SetBackground(0);
  console.SetTextColor(15);
  // Cleared only after the colours are set, since blank cells take the current background.
  console.ClearWindow();
  for (std::size_t i = 0; i < rows.size(); ++i) {
    console.MoveCursor(1, int(i) + 1);
    console.WriteText(rows[i]);
  }
  ReadChartLine(console, cursor, log);
  console.SetWindow(1, 1, kColumns, ScreenGrid::kRows);
  console.SetTextColor(colour);
  console.SetBackground(background);
}

}  // namespace

std::string SaveChartInTemp(const Framebuffer& chart, int& counter) {
  const std::string stem = TempDirectory() + "/talpore-chart-" + std::to_string(::getpid()) + "-";
  for (int attempt = 0; attempt < kNameAttempts; ++attempt) {
    const std::string path = stem + std::to_string(++counter) + ".png";
    // O_EXCL makes the call fail on a name that exists, so nothing is overwritten; EEXIST then
    // moves on to the next number, while other errors end the search.
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
    if (fd < 0) {
      if (errno == EEXIST) continue;
      return "";
    }
    // Once this succeeds the stream owns fd and fclose closes it; only when it fails is fd closed
    // directly.
    std::FILE* file = ::fdopen(fd, "wb");
    if (!file) {
      ::close(fd);
      ::unlink(path.c_str());
      return "";
    }
    const bool written = WritePng(file, chart);
    // fclose comes first in the test so that it runs even after a failed write, and its own result
    // counts because buffered bytes may fail only then. An incomplete file is removed.
    if (std::fclose(file) == 0 && written) return path;
    ::unlink(path.c_str());
    return "";
  }
  return "";
}

std::vector<std::string> SavedChartNotice(const std::string& path, const Texts& texts) {
  if (path.empty()) return {std::string(texts(TextId::ChartNotShown))};
  const std::string oneRow = texts(TextId::ChartSavedIn, {path});
  if (oneRow.size() <= std::size_t(kColumns)) return {oneRow};
  // A long path gets rows of its own above the prompt, cut at 80 columns.
  std::vector<std::string> rows = {std::string(texts(TextId::ChartSavedHeading))};
  for (std::size_t at = 0; at < path.size(); at += kColumns)
    rows.push_back(path.substr(at, kColumns));
  rows.push_back(std::string(texts(TextId::ChartPressEnter)));
  // A path of 2000 characters makes 25 rows, 27 with heading and prompt. The erase keeps the
  // heading and the last 24 rows, so the end of the path with the file name survives.
  if (rows.size() > std::size_t(ScreenGrid::kRows))
    rows.erase(rows.begin() + 1, rows.end() - (ScreenGrid::kRows - 1));
  return rows;
}

void ScriptedChartDisplay::ShowAndWait(const Framebuffer& chart, Console& console) {
  Record(recorder_, chart);
  console.ReadLine(Snapshot::None);
}

void ScriptedChartDisplay::ShowWithCursor(const Framebuffer& chart, Console& console,
                                          ChartCursor& cursor) {
  ReadChartLine(console, &cursor, Record(recorder_, chart));
}

void InteractiveChartDisplay::ShowAndWait(const Framebuffer& chart, Console& console) {
  Show(chart, console, nullptr);
}

void InteractiveChartDisplay::ShowWithCursor(const Framebuffer& chart, Console& console,
                                             ChartCursor& cursor) {
  Show(chart, console, &cursor);
}

void InteractiveChartDisplay::Show(const Framebuffer& chart, Console& console,
                                   ChartCursor* cursor) {
  const ReadoutLog log = Record(recorder_, chart);
  // The text screen stays on the terminal beside the window, also after Ctrl-Z and fg.
  const WindowCursor windowCursor{cursor, log.path(), &texts_};
  switch (ShowInWindowProcess(chart, shown_, [&console] { console.ShowAgain(); },
                              windowCursor)) {
    case WindowOutcome::Enter:
    case WindowOutcome::Closed:
      return;
    case WindowOutcome::TerminalInput:
      ReadChartLine(console, cursor, log);
      return;
    case WindowOutcome::NoDisplay:
      ShowNoticeAndWait(console, SavedChartNotice(SaveChartInTemp(chart, savedCharts_), texts_),
                        cursor, log);
      return;
  }
}

// Both displays keep the recorder pointer, and the interactive one a reference to the texts, so
// these must outlive the returned object.
std::unique_ptr<ChartDisplay> MakeChartDisplay(bool scripted, Recorder* recorder,
                                               const Texts& texts) {
  if (scripted) return std::make_unique<ScriptedChartDisplay>(recorder);
  return std::make_unique<InteractiveChartDisplay>(recorder, WindowShownHook{}, texts);
}

}  // namespace talpore
