// Output (yellow) and input (blue) over a cyan plot area, with a grid chosen from the data.
#include "time/oscillogram.h"

#include <algorithm>
#include <cmath>

#include "numeric/portable_math.h"
#include "platform/format.h"
#include "platform/framed_bar.h"
#include "time/oscillogram_cursor.h"
#include "time/oscillogram_layout.h"
#include "time/step_table.h"

namespace talpore {

namespace {

constexpr int kLeft = kPlotLeft, kTop = kPlotTop, kRight = kPlotRight, kBottom = kPlotBottom;
// Far more grid lines than any step of GridStep gives; only a degenerate range gets here.
constexpr int kMostGridLines = 1000;

enum Colour { kBlue = 1, kCyan = 3, kLightRed = 12, kYellow = 14, kWhite = 15 };

// Multiples k·g strictly inside (lo, hi), k ≠ 0, walking out from 0 in both directions;
// a multiple equal to an end, in decimal, is not inside.
template <typename Draw>
void WalkGrid(double g, double lo, double hi, Draw draw) {
  // The upward walk tests only hi and the downward one only lo, so 0 must lie within the range.
  // With g = 0.5 over (-0.6, 1.5) the lines are 0.5, 1 and then -0.5; 1.5 equals the end and is
  // left out.
  for (int k = 1; k <= kMostGridLines && GridLine(g, k) < hi; ++k) draw(GridLine(g, k));
  for (int k = -1; k >= -kMostGridLines && GridLine(g, k) > lo; --k) draw(GridLine(g, k));
}

// The filled bar comes first because it would cover lines drawn before it. The grid leaves out k =
// 0, the place of the white axes. Colour and thickness stay set on the Graphics from one call to
// the next, so each group of lines sets what it needs.
void DrawFrameAxesGrid(Graphics& g, const OscillogramLayout& l) {
  g.SetSolidFill(kCyan);
  g.SetDrawColor(kLightRed);
  g.SetLineThickness(3);
  DrawFramedBar(g, kLeft, kTop, kRight, kBottom);
  g.SetDrawColor(kWhite);
  g.SetLineThickness(1);
  g.DrawLine(kLeft, l.y0, kRight, l.y0);
  g.DrawLine(l.x0, kTop, l.x0, kBottom);
  g.SetDrawColor(kLightRed);
  WalkGrid(l.valueGridStep, l.vMin, l.vMax, [&](double v) {
    const int y = ToScreenY(l, v);
    g.DrawLine(kLeft, y, kRight, y);
  });
  WalkGrid(l.timeGridStep, l.tMin, l.tMax, [&](double t) {
    const int x = ToScreenX(l, t);
    g.DrawLine(x, kBottom, x, kTop);
  });
}

// Joins each sample to the one before it, so a count of 1 draws nothing. Within a pass the input
// goes first and the yellow output over it. An impulse, kind 1, has no input curve.
void DrawCurves(Graphics& g, const OscillogramLayout& l,
                const std::array<double, kSampleCount>& times, int count, InputSignal input) {
  // The input step has height 1, whatever amplitude the input signal carries.
  const int stepRow = ToScreenY(l, 1.0);
  for (int i = 1; i < count; ++i) {
    g.SetDrawColor(kBlue);
    if (input.kind == 2) {
      g.SetLineThickness(3);
      // The rise from the time axis to the step's level is drawn again on each pass, so it also
      // covers yellow segments of earlier passes where they meet it.
      g.DrawLine(l.x0, l.y0, l.x0, stepRow);
      g.DrawLine(l.px[i - 1], stepRow, l.px[i], stepRow);
    } else if (input.kind == 3) {
      g.SetLineThickness(1);
      // The sine is computed afresh at the sample instants, with phase 0 at t = 0, and uses the
      // output's vertical scale. The layout is given the amplitude for this reason.
      const double a = input.amplitude, w = input.pulsation;
      g.DrawLine(l.px[i - 1], ToScreenY(l, a * portable::Sin(w * times[i - 1])), l.px[i],
                 ToScreenY(l, a * portable::Sin(w * times[i])));
    }
    g.SetDrawColor(kYellow);
    g.SetLineThickness(1);
    g.DrawLine(l.px[i - 1], l.py[i - 1], l.px[i], l.py[i]);
  }
}

// Kinds other than 1 and 2 are labelled as a sine.
std::string_view InputLabel(const Texts& texts, int kind) {
  switch (kind) {
    case 1:
      return texts(TextId::OscInputImpulse);
    case 2:
      return texts(TextId::OscInputStep);
    default:
      return texts(TextId::OscInputSine);
  }
}

// Gives the starting coordinate of a text of this width: 100 pixels centred on 340 start at 290.
// Dividing by 2.0 keeps the half pixel of an odd width until the rounding.
int Centred(double centre, int width) { return RoundToPixel(centre - width / 2.0); }

void DrawCaptions(Graphics& g, const Texts& texts, const OscillogramLayout& l, int kind,
                  const std::string& title, const std::string& axisLabel,
                  const std::string& legend) {
  g.SetDrawColor(kWhite);
  g.SetTextJustify(HorizontalJustify::Left, VerticalJustify::Top);
  // The value axis's legend carries the value of one grid step, and the time axis's label below
  // does the same for time, so that the unnumbered grid lines can be read.
  const std::string fullLegend =
      legend + texts(TextId::OscScale, {FormatScientific(l.valueGridStep, 10)});
  const std::string heading = title + std::string(InputLabel(texts, kind));
  // The style is set before TextWidth is called, so that the width is measured in the font the
  // text is then drawn with.
  g.SetTextStyle(GraphicsFont::SmallStroked, TextDirection::Horizontal, 0);
  g.DrawText(Centred(340, g.TextWidth(heading)), 15, heading);
  const std::string fullAxis =
      axisLabel + texts(TextId::OscScale, {FormatScientific(l.timeGridStep, 10)});
  g.DrawText(Centred(340, g.TextWidth(fullAxis)), 460, fullAxis);
  g.SetTextStyle(GraphicsFont::SmallStroked, TextDirection::Vertical, 0);
  // The vertical text runs along y, so its width is centred on row 240 while its column stays
  // fixed.
  g.DrawText(67, Centred(240, g.TextWidth(fullLegend)), fullLegend);
  g.SetTextStyle(GraphicsFont::SmallStroked, TextDirection::Horizontal, 0);
  g.DrawText(l.x0 - 10, l.y0 - 10, "0");
}

}  // namespace

void PaintOscillogram(Graphics& g, const std::array<double, kSampleCount>& times,
                      const std::array<double, kSampleCount>& outputs, int count,
                      const std::string& title, const std::string& axisLabel,
                      const std::string& legend, const InputSignal& input, const Texts& texts) {
  // Keeps the sample indices inside the arrays; a count of 0 or less becomes 1, which still gives
  // the layout one sample to work on.
  count = std::clamp(count, 1, kSampleCount);
  const OscillogramLayout layout =
      LayOutOscillogram(times, outputs, count, input.kind, input.amplitude);
  // The order matters: the plot area is filled first, the curves go over its grid, and the
  // captions come last.
  DrawFrameAxesGrid(g, layout);
  DrawCurves(g, layout, times, count, input);
  DrawCaptions(g, texts, layout, input.kind, title, axisLabel, legend);
}

void ShowOscillogram(Session& session, const std::array<double, kSampleCount>& times,
                     const std::array<double, kSampleCount>& outputs, int count,
                     const std::string& title, const std::string& axisLabel,
                     const std::string& legend) {
  const SystemModel& model = session.model;
  Graphics& g = session.graphics;
  g.OpenGraphics();
  PaintOscillogram(g, times, outputs, count, title, axisLabel, legend,
                   {model.inputKind, model.sineAmplitude, model.sinePulsation}, session.texts);
  // The same clamp and layout inputs as in PaintOscillogram, so that the cursor's positions agree
  // with the chart already on the screen. A change to one call must be made to the other as well.
  const int shown = std::clamp(count, 1, kSampleCount);
  const OscillogramLayout layout =
      LayOutOscillogram(times, outputs, shown, model.inputKind, model.sineAmplitude);
  OscillogramCursor cursor(model, times, layout, shown, session.texts);
  g.WaitForEnter(cursor);
  g.CloseGraphics();
  // The table goes to the text console, so it has to wait until CloseGraphics has left the chart.
  if (model.inputKind == 2) ShowStepTable(session.console, session.model, session.texts);
}

}  // namespace talpore
