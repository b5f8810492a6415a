/*
 * Paints a computed frequency response as four charts at fixed pixel positions. One set of scales,
 * derived from the response's extremes, places the grids, axes, scale numbers and curves, so they
 * agree with each other. Frames go down first, then grid lines and axes, then the curves, so later
 * strokes cover earlier ones. Draw colour, line thickness and text style are state held by the
 * graphics object, which makes the order of calls matter. The interactive entry opens the screen,
 * computes the response once and hands that same response to both the painter and the cursor.
 */
#include "frequency/frequency_charts.h"

#include <array>
#include <cmath>
#include <numbers>

#include "frequency/chart_scales.h"
#include "frequency/frequency_cursor.h"
#include "model/derive.h"
#include "numeric/portable_math.h"
#include "platform/format.h"
#include "platform/framed_bar.h"

namespace talpore {
namespace {

constexpr int kLightBlue = 9;
constexpr int kLightRed = 12;
constexpr int kLightMagenta = 13;
constexpr int kYellow = 14;
constexpr int kWhite = 15;
constexpr int kCyan = 3;
// Each chord spans 2*pi/100, that is 3.6 degrees of the circle.
constexpr int kUnitCircleChords = 100;

void DrawSegment(Graphics& g, const PixelPoint& a, const PixelPoint& b) {
  g.DrawLine(a.x, a.y, b.x, b.y);
}

// Curves are clipped so that no pixel of them lands outside their frame.
void DrawClipped(Graphics& g, const PixelRect& frame, PixelPoint a, PixelPoint b) {
  // An empty result means there is nothing to draw inside the frame; otherwise just the returned
  // part is drawn, in the current colour.
  if (const auto part = ClipSegment(frame, a, b)) DrawSegment(g, part->from, part->to);
}

// Each decade gets nine vertical lines: its own and those of the multiples 2 to 9. The tenth
// multiple is again a decade line, so j stops at 9. Three decades give 27 lines.
void DrawPulsationGrid(Graphics& g, const ChartScales& s, const PixelRect& r) {
  g.SetDrawColor(kLightRed);
  for (int k = 1; k <= s.decades; ++k) {
    const int x = DecadeLineX(s, k, r.left);
    g.DrawLine(x, r.top, x, r.bottom);
    for (int j = 2; j <= 9; ++j) {
      const int xj = MultipleLineX(s, j, k, r.left);
      g.DrawLine(xj, r.top, xj, r.bottom);
    }
  }
}

// Horizontal level lines every 10 units, from the top side down.
void DrawHorizontalLevels(Graphics& g, const PixelRect& r, Real low, Real high) {
  g.SetDrawColor(kLightRed);
  const int count = LevelLineCount(low, high);
  for (int k = 1; k <= count; ++k) {
    // The offset is counted from the frame's top side, so r.top turns it into a screen row.
    const int y = LevelLineOffset(low, high, k, kFrameHeight) + r.top;
    g.DrawLine(r.left, y, r.right, y);
  }
}

void WriteScaleNumber(Graphics& g, int x, int y, const std::string& text) {
  g.SetDrawColor(kLightMagenta);
  g.DrawText(x, y, text);
}

// The two Bode charts differ only in their frame, scale, mapping and samples; their
// scale numbers sit at the same places relative to the frame's left side.
struct BodeChart {
  const PixelRect& frame;
  Real low, high;
  PixelPoint (*point)(const ChartScales&, Real pulsation, Real value);
  // Used from index 1, in step with grid.pulsation: sample i belongs to pulsation i.
  const std::array<Real, kMaxFrequencyPoints + 1>& samples;
  // Applied to a sample before it is mapped. It is 1 for decibels and kDegreesPerRadian for the
  // phase, which is stored in radians while its scale runs in degrees.
  Real sampleFactor;
};

void DrawBodeChart(Graphics& g, const FrequencyResponse& m, const ChartScales& s, const BodeChart& c) {
  const int left = c.frame.left;
  DrawPulsationGrid(g, s, c.frame);
  DrawHorizontalLevels(g, c.frame, c.low, c.high);
  // The product is negative only when zero lies strictly between the bounds: -40 and 20 give -800
  // and the axis is drawn. With 0 and 40 the product is 0, and the zero level is already a side of
  // the frame.
  if (c.low * c.high < 0) {
    g.SetDrawColor(kLightBlue);
    DrawSegment(g, c.point(s, s.minPulsation, 0), c.point(s, s.maxPulsation, 0));
  }
  // The columns follow the frame, but the rows are absolute, so both Bode frames must stay on the
  // same rows.
  WriteScaleNumber(g, left - 10, 228, FormatScientific(s.minPulsation, 8));
  WriteScaleNumber(g, left + 220, 228, FormatScientific(s.maxPulsation, 8));
  WriteScaleNumber(g, left - 30, 218, FormatFixed(c.low, 2, 0));
  WriteScaleNumber(g, left - 30, 16, FormatFixed(c.high, 2, 0));
  g.SetDrawColor(kYellow);
  // Segment i joins samples i - 1 and i, hence the start at 2. A grid of one point draws no curve.
  for (int i = 2; i <= m.grid.pointCount; ++i) {
    DrawClipped(g, c.frame,
                c.point(s, m.grid.pulsation[i - 1], c.sampleFactor * c.samples[i - 1]),
                c.point(s, m.grid.pulsation[i], c.sampleFactor * c.samples[i]));
  }
}

// Turns a stored sample back into a point of the complex plane. The factor 0.115129 is ln(10)/20,
// which undoes the decibels: 20 dB gives exp(2.30258), about 10. Phase is used in radians here,
// unlike on the Bode and Nichols charts.
PixelPoint NyquistCurvePoint(const FrequencyResponse& m, const ChartScales& s, int i) {
  const Real magnitude = portable::Exp(0.115129 * m.magnitudeDb[i]);
  return NyquistPoint(s, magnitude * portable::Cos(m.phase[i]), magnitude * portable::Sin(m.phase[i]));
}

void DrawNyquist(Graphics& g, const FrequencyResponse& m, const ChartScales& s) {
  const Real r = s.nyquistRadius;
  g.SetDrawColor(kLightBlue);
  // The two axes cross at (170, 360), the middle of the spans 30 to 310 and 255 to 465, which is
  // where the origin belongs.
  g.DrawLine(170, 255, 170, 465);
  g.DrawLine(30, 360, 310, 360);
  // The vertical scale runs from -r to r, so with r below 1 the unit circle would not fit in
  // height and is left out.
  if (r >= 1) {
    for (int k = 1; k <= kUnitCircleChords; ++k) {
      // Chord 1 runs from 0 to 3.6 degrees and chord 100 ends at a full turn, which closes the
      // circle.
      const Real from = 2 * std::numbers::pi * (k - 1) / kUnitCircleChords;
      const Real to = 2 * std::numbers::pi * k / kUnitCircleChords;
      DrawClipped(g, kNyquistFrame, NyquistPoint(s, portable::Cos(from), portable::Sin(from)),
                  NyquistPoint(s, portable::Cos(to), portable::Sin(to)));
    }
  }
  WriteScaleNumber(g, 0, 458, FormatFixed(-r, 3, 1));
  WriteScaleNumber(g, 0, 256, FormatFixed(r, 3, 1));
  // The horizontal half-range is kNyquistAspect times the vertical one, so the side numbers need
  // that factor as well.
  WriteScaleNumber(g, 30, 468, FormatFixed(-kNyquistAspect * r, 3, 1));
  WriteScaleNumber(g, 290, 468, FormatFixed(kNyquistAspect * r, 3, 1));
  g.SetDrawColor(kYellow);
  for (int i = 2; i <= m.grid.pointCount; ++i) {
    DrawClipped(g, kNyquistFrame, NyquistCurvePoint(m, s, i - 1), NyquistCurvePoint(m, s, i));
  }
}

void DrawNichols(Graphics& g, const FrequencyResponse& m, const ChartScales& s) {
  const PixelRect& r = kNicholsFrame;
  DrawHorizontalLevels(g, r, s.gainLow, s.gainHigh);
  if (s.gainLow * s.gainHigh < 0) {
    g.SetDrawColor(kLightBlue);
    // Row of 0 dB. The factor is negative because rows grow downwards from the bottom row 465:
    // with gains from -40 to 20, 40 * (-210 / 60) = -140, which gives row 325.
    const int y = Nearest((0 - s.gainLow) * (-210 / (s.gainHigh - s.gainLow)) + 465);
    g.DrawLine(r.left, y, r.right, y);
  }
  g.SetDrawColor(kLightRed);
  const int count = LevelLineCount(s.phaseLow, s.phaseHigh);
  for (int k = 1; k <= count; ++k) {
    // Phase levels are counted from the left side, as the gain levels are from the top.
    const int x = LevelLineOffset(s.phaseLow, s.phaseHigh, k, kFrameWidth) + r.left;
    g.DrawLine(x, r.top, x, r.bottom);
  }
  if (s.phaseLow * s.phaseHigh < 0) {
    g.SetDrawColor(kLightBlue);
    // Column of phase 0, counted from the left column 350: with phases from -180 to 90, 180 * 280
    // / 270 rounds to 187, which gives column 537.
    const int x = Nearest((0 - s.phaseLow) * 280 / (s.phaseHigh - s.phaseLow)) + 350;
    g.DrawLine(x, r.top, x, r.bottom);
  }
  WriteScaleNumber(g, 350, 468, FormatInteger(Nearest(s.phaseLow), 3));
  WriteScaleNumber(g, 320, 458, FormatFixed(s.gainLow, 2, 0));
  WriteScaleNumber(g, 610, 468, FormatInteger(Nearest(s.phaseHigh), 3));
  WriteScaleNumber(g, 320, 256, FormatFixed(s.gainHigh, 2, 0));
  g.SetDrawColor(kYellow);
  for (int i = 2; i <= m.grid.pointCount; ++i) {
    // Phase runs across and gain upwards, so pulsation appears on neither axis and shows only as
    // the order in which points are joined.
    DrawClipped(g, r, NicholsPoint(s, kDegreesPerRadian * m.phase[i - 1], m.magnitudeDb[i - 1]),
                NicholsPoint(s, kDegreesPerRadian * m.phase[i], m.magnitudeDb[i]));
  }
}

void DrawCaptions(Graphics& g, const Texts& t) {
  g.SetDrawColor(kWhite);
  g.DrawText(120, 6, t(TextId::BodeGainCaption));
  g.DrawText(430, 6, t(TextId::BodePhaseCaption));
  g.DrawText(145, 246, t(TextId::NyquistCaption));
  g.DrawText(380, 246, t(TextId::NicholsCaption));
  g.DrawText(100, 230, t(TextId::PulsationAxis));
  g.DrawText(420, 230, t(TextId::PulsationAxis));
  g.DrawText(150, 470, t(TextId::RealAxis));
  g.DrawText(450, 470, t(TextId::PhaseAxis));
  // The vertical style holds for the four axis names below and stays set afterwards, so horizontal
  // text has to be written before this line.
  g.SetTextStyle(GraphicsFont::SmallStroked, TextDirection::Vertical, 0);
  g.DrawText(20, 70, t(TextId::GainAxis));
  g.DrawText(340, 70, t(TextId::PhaseAxis));
  g.DrawText(20, 320, t(TextId::ImaginaryAxis));
  g.DrawText(340, 305, t(TextId::GainAxis));
}

}  // namespace

void PaintFrequencyCharts(Graphics& g, const SystemModel& model, const Texts& texts) {
  PaintFrequencyCharts(g, ResponseOf(model), texts);
}

void PaintFrequencyCharts(Graphics& g, const FrequencyResponse& m, const Texts& texts) {
  const ChartScales s =
      ComputeChartScales(m.extremes, m.minPulsation, m.maxPulsation, m.decades);

  // Text style and alignment are set afresh because an earlier paint leaves the direction
  // vertical.
  g.SetTextStyle(GraphicsFont::SmallStroked, TextDirection::Horizontal, 0);
  g.SetTextJustify(HorizontalJustify::Left, VerticalJustify::Top);
  g.SetDrawColor(kLightRed);
  // The thick line is meant for the frames alone; it goes back to 1 before grids and curves are
  // drawn.
  g.SetLineThickness(3);
  g.SetSolidFill(kCyan);
  for (const PixelRect& frame : {kBodeGainFrame, kBodePhaseFrame, kNyquistFrame, kNicholsFrame}) {
    DrawFramedBar(g, frame.left, frame.top, frame.right, frame.bottom);
  }
  g.SetLineThickness(1);
  DrawBodeChart(g, m, s,
                {kBodeGainFrame, s.gainLow, s.gainHigh, BodeGainPoint, m.magnitudeDb, 1});
  DrawBodeChart(g, m, s,
                {kBodePhaseFrame, s.phaseLow, s.phaseHigh, BodePhasePoint, m.phase,
                 kDegreesPerRadian});
  DrawNyquist(g, m, s);
  DrawNichols(g, m, s);
  DrawCaptions(g, texts);
}

void DrawFrequencyCharts(Session& session) {
  Graphics& graphics = session.graphics;
  graphics.OpenGraphics();
  const FrequencyResponse response = ResponseOf(session.model);
  PaintFrequencyCharts(graphics, response, session.texts);
  // Built from the response that was just painted, so the cursor computes the same scales and its
  // markers fall on the curves. It keeps a reference to the texts, which must outlive it.
  FrequencyCursor cursor(WorkingFunction(session.model), response, session.texts);
  graphics.WaitForEnter(cursor);
  graphics.CloseGraphics();
}

}  // namespace talpore
