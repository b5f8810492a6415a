#pragma once
// The charts of a batch run, painted by the screens' own painters on a framebuffer that
// no window shows.
#include <string>
#include <vector>

#include "batch/analysis.h"
#include "platform/framebuffer.h"

namespace talpore {

struct ChartImage {
  std::string name;  // "frequency", "time" or "locus": the file is name.png
  Framebuffer frame;
};

// One chart per requested analysis that has one: the four frequency charts, the
// oscillogram (when a duration was given) and the root locus.
std::vector<ChartImage> PaintCharts(const AnalysisResults& results);

}  // namespace talpore
