#pragma once
// The root-locus chart: open-loop poles "X", zeros "O", every swept root a dot, over
// the complex plane on the graphics screen.
#include <optional>
#include <string>

#include "locus/locus_sweep.h"
#include "platform/graphics.h"
#include "screens/session.h"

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
std::string LocusCaption(int kind, Real maxGain, const Texts& texts = DefaultTexts());

// What the chart shows: the zeros 1..zeroCount, every stored root of rows 0..300
// (counts[k] roots in row k; row 0 the open-loop poles) and the caption.
struct LocusPicture {
  const RootSet& zeros;
  int zeroCount;
  const LocusTable& re;
  const LocusTable& im;
  const LocusRootCounts& counts;
  const std::string& label;
};

// The model's zeros, tables and caption.
LocusPicture PictureOf(const SystemModel& model);

// From the zeros and every stored root, widened by a tenth as the chart shows them.
LocusRanges ComputeLocusRanges(const LocusPicture& picture);
LocusRanges ComputeLocusRanges(const SystemModel& model);

// Pixel of the point re + j im in the plot area (80, 30)-(600, 450); nothing when it
// falls outside that frame or is not a number, so it is never drawn across the screen.
std::optional<PlotPoint> ToPlotPoint(const LocusRanges& ranges, Real re, Real im);

// Draws the chart on an open graphics screen.
void PaintLocusChart(Graphics& graphics, const LocusPicture& picture,
                     const Texts& texts = DefaultTexts());

// Draws the chart from the model's tables, waits for Enter, back on the text screen.
void ShowLocusChart(Session& session);

}  // namespace talpore
