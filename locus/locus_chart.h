#pragma once
// The root-locus chart: open-loop poles "X", zeros "O", every swept root a dot, over
// the complex plane on the graphics screen.
#include <optional>
#include <string>

#include "model/session.h"

namespace talpore {

// The ends of both axes; each range contains 0 and has distinct ends.
struct LocusRanges {
  Real xMin, xMax;  // real axis
  Real yMin, yMax;  // imaginary axis
};

struct PlotPoint {
  int x, y;
};

// The chart's caption: the kind of locus (1 direct, 2 inverse) and its gain range, the
// maximum in scientific notation of width 4 (always 8 characters, sign blank first).
std::string LocusCaption(int kind, Real maxGain);

// From the zeros and every stored root of rows 0..300 (locusRootCount roots a row),
// widened by a tenth as the chart shows them.
LocusRanges ComputeLocusRanges(const SystemModel& model);

// Pixel of the point re + j im in the plot area (80, 30)-(600, 450); nothing when it
// falls outside that frame or is not a number, so it is never drawn across the screen.
std::optional<PlotPoint> ToPlotPoint(const LocusRanges& ranges, Real re, Real im);

// Draws the chart from the model's tables, waits for Enter, back on the text screen.
void ShowLocusChart(Session& session);

}  // namespace talpore
