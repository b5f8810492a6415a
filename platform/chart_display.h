#pragma once
// The ways a finished chart is shown (see chart_display_factory.h for the choice).
#include <string>
#include <vector>

#include "platform/graphics.h"
#include "platform/recorder.h"
#include "platform/sdl_window.h"
#include "texts/texts.h"

namespace talpore {

// Scripted runs: the chart becomes the recorder's next NNNN.png, and the wait for Enter
// reads a line of the keys without a text snapshot.
class ScriptedChartDisplay final : public ChartDisplay {
 public:
  explicit ScriptedChartDisplay(Recorder* recorder) : recorder_(recorder) {}
  void ShowAndWait(const Framebuffer& chart, Console& console) override;
  // The keys also move the cursor; each new read-out is a line of NNNN.readout.
  void ShowWithCursor(const Framebuffer& chart, Console& console, ChartCursor& cursor) override;

 private:
  Recorder* recorder_;
};

// Interactive runs: a window; without a display, or when the window system fails while
// the chart is open, a PNG file whose path is shown on the bottom rows of the text
// screen until Enter.
class InteractiveChartDisplay final : public ChartDisplay {
 public:
  explicit InteractiveChartDisplay(Recorder* recorder, WindowShownHook shown = {},
                                   const Texts& texts = DefaultTexts())
      : recorder_(recorder), shown_(std::move(shown)), texts_(texts) {}
  void ShowAndWait(const Framebuffer& chart, Console& console) override;
  // The window shows the cursor's marker and read-out strip, the mouse and the keys move
  // it; without a window the terminal's keys do.
  void ShowWithCursor(const Framebuffer& chart, Console& console, ChartCursor& cursor) override;

 private:
  void Show(const Framebuffer& chart, Console& console, ChartCursor* cursor);

  Recorder* recorder_;
  WindowShownHook shown_;
  const Texts& texts_;  // of the saved-chart notice
  int savedCharts_ = 0;  // the N of the last talpore-chart-PID-N.png
};

// Writes the chart as a new file talpore-chart-PID-N.png in $TMPDIR (or /tmp), N after
// `counter`, never over an existing file; the path, or "" when no file could be written.
std::string SaveChartInTemp(const Framebuffer& chart, int& counter);

// The bottom-row notice of a chart saved at path ("" when saving failed), split into
// rows of at most 80 characters, the last one asking for Enter.
std::vector<std::string> SavedChartNotice(const std::string& path,
                                          const Texts& texts = DefaultTexts());

}  // namespace talpore
