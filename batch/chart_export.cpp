/*
 * Repaints the results of a run as images, without a window. One Graphics, joined to a display
 * that ignores what it is shown and to a console with no keys, is opened anew for each chart, and
 * its framebuffer is copied into the list before the next painter uses it.
 */
#include "batch/chart_export.h"

#include "frequency/frequency_charts.h"
#include "locus/locus_chart.h"
#include "platform/console.h"
#include "platform/graphics.h"
#include "platform/keys.h"
#include "time/oscillogram.h"

namespace talpore {
namespace {

// Painting never shows the chart, so nothing waits.
class UnshownChart final : public ChartDisplay {
 public:
  void ShowAndWait(const Framebuffer&, Console&) override {}
};

}  // namespace

std::vector<ChartImage> PaintCharts(const AnalysisResults& results) {
  ScriptedKeys noKeys("");
  Console console(noKeys);
  UnshownChart display;
  Graphics g(display, console);
  const Texts& texts = TextsOf(results.request);
  std::vector<ChartImage> charts;
  // The screens' response exists only when the request named a charts directory; the exact points
  // alone give no chart.
  if (results.frequency && results.frequency->screen) {
    g.OpenGraphics();
    PaintFrequencyCharts(g, *results.frequency->screen, texts);
    charts.push_back({"frequency", g.framebuffer()});
  }
  // Without a duration there are no samples to draw, even though the transform is there.
  if (results.time && results.time->duration) {
    const TimeResult& t = *results.time;
    g.OpenGraphics();
    PaintOscillogram(g, t.samples.times, t.samples.outputs, kSampleCount,
                     std::string(texts(results.request.closedLoop ? TextId::OscTitleClosedLoop
                                                                  : TextId::OscTitleOpenLoop)),
                     std::string(texts(TextId::OscTimeAxis)), std::string(texts(TextId::OscLegend)),
                     t.input, texts);
    charts.push_back({"time", g.framebuffer()});
  }
  if (results.locus) {
    const LocusResult& l = *results.locus;
    g.OpenGraphics();
    PaintLocusChart(
        g, {results.zeros, results.request.loop.plant.numDegree, l.re, l.im, l.counts, l.label},
        texts);
    charts.push_back({"locus", g.framebuffer()});
  }
  return charts;
}

}  // namespace talpore
