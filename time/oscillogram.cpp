// Output (yellow) and input (blue) over a cyan plot area, with a grid chosen from the data.
#include "time/oscillogram.h"

#include <algorithm>
#include <cmath>

#include "platform/format.h"
#include "time/step_table.h"

namespace talpore {

namespace {

constexpr int kLeft = 80, kTop = 30, kRight = 600, kBottom = 450;
constexpr int kWidth = kRight - kLeft, kHeight = kBottom - kTop;
// A range end beyond this (a sinusoid of absurd amplitude) is held here, so spans and
// pixel products stay finite.
constexpr double kLargestRangeEnd = 1e300;
// Far more grid lines than any step of GridStep gives; only a degenerate range gets here.
constexpr int kMostGridLines = 1000;

enum Colour { kBlue = 1, kCyan = 3, kLightRed = 12, kYellow = 14, kWhite = 15 };

double HeldRangeEnd(double v) {
  if (std::isnan(v)) return 0.0;
  return std::clamp(v, -kLargestRangeEnd, kLargestRangeEnd);
}

void TimeRange(OscillogramLayout& l, double first, double last) {
  if (first == 0.0 && last == 0.0) {
    l.tMin = -1.0;
    l.tMax = 1.0;
    return;
  }
  l.tMin = first < 0.0 ? first : -(last - first) / 10.0;
  l.tMax = last > 0.0 ? last : (last - first) / 10.0;
}

void ValueRange(OscillogramLayout& l, const std::array<double, kSampleCount>& outputs, int count,
                int inputKind, double amplitude) {
  double lo = outputs[0], hi = outputs[0];
  for (int i = 1; i < count; ++i) {
    lo = std::min(lo, outputs[i]);
    hi = std::max(hi, outputs[i]);
  }
  if (lo == 0.0 && hi == 0.0) {
    lo = -1.0;
    hi = 1.0;
  }
  lo = lo < 0.0 ? lo * 1.1 : -(hi - lo) / 10.0;
  hi = hi > 0.0 ? hi * 1.1 : (hi - lo) / 10.0;
  if (inputKind == 2 && hi < 1.1) hi = 1.1;
  if (inputKind == 3) {
    if (-amplitude < lo) lo = -1.1 * amplitude;
    if (hi < amplitude) hi = 1.1 * amplitude;
  }
  l.vMin = HeldRangeEnd(lo);
  l.vMax = HeldRangeEnd(hi);
}

}  // namespace

double GridStep(double largestMagnitude) {
  const double ln10 = std::log(10.0);
  const double decades = std::trunc(std::log(largestMagnitude) / ln10);
  double g = std::exp(ln10 * (decades - 1.0));
  if (largestMagnitude / g > 50.0) g = 5.0 * g;
  if (largestMagnitude / g < 5.0) g = g / 10.0;
  return g;
}

int RoundToPixel(double x) {
  if (std::isnan(x)) return 0;
  return static_cast<int>(std::round(std::clamp(x, -32768.0, 32767.0)));
}

// (t - tMin)·520/(tMax - tMin) + 80; the ratio first only where the product overflows.
int ToScreenX(const OscillogramLayout& l, double t) {
  double scaled = (t - l.tMin) * kWidth / (l.tMax - l.tMin);
  if (!std::isfinite(scaled)) scaled = (t - l.tMin) / (l.tMax - l.tMin) * kWidth;
  return RoundToPixel(scaled + kLeft);
}

int ToScreenY(const OscillogramLayout& l, double v) {
  double scaled = (v - l.vMin) * (-kHeight) / (l.vMax - l.vMin);
  if (!std::isfinite(scaled)) scaled = (v - l.vMin) / (l.vMax - l.vMin) * (-kHeight);
  return RoundToPixel(scaled + kBottom);
}

OscillogramLayout LayOutOscillogram(const std::array<double, kSampleCount>& times,
                                    const std::array<double, kSampleCount>& outputs, int count,
                                    int inputKind, double sineAmplitude) {
  OscillogramLayout l;
  count = std::clamp(count, 1, kSampleCount);
  TimeRange(l, times[0], times[count - 1]);
  ValueRange(l, outputs, count, inputKind, sineAmplitude);
  l.timeGridStep = GridStep(std::max(std::fabs(l.tMin), std::fabs(l.tMax)));
  l.valueGridStep = GridStep(std::max(std::fabs(l.vMin), std::fabs(l.vMax)));
  l.x0 = ToScreenX(l, 0.0);
  l.y0 = ToScreenY(l, 0.0);
  for (int i = 0; i < count; ++i) {
    l.px[i] = ToScreenX(l, times[i]);
    l.py[i] = ToScreenY(l, outputs[i]);
  }
  return l;
}

namespace {

// Multiples k·g strictly inside (lo, hi), k ≠ 0, walking out from 0 in both directions.
template <typename Draw>
void WalkGrid(double g, double lo, double hi, Draw draw) {
  for (int k = 1; k <= kMostGridLines && k * g < hi; ++k) draw(k * g);
  for (int k = -1; k >= -kMostGridLines && k * g > lo; --k) draw(k * g);
}

void DrawFrameAxesGrid(Graphics& g, const OscillogramLayout& l) {
  g.SetSolidFill(kCyan);
  g.FillBar(kLeft, kTop, kRight, kBottom);
  g.SetDrawColor(kLightRed);
  g.SetLineThickness(3);
  g.DrawLine(kLeft, kTop, kRight, kTop);
  g.DrawLine(kRight, kTop, kRight, kBottom);
  g.DrawLine(kRight, kBottom, kLeft, kBottom);
  g.DrawLine(kLeft, kBottom, kLeft, kTop);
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

struct InputSignal {
  int kind;
  double amplitude, pulsation;
};

void DrawCurves(Graphics& g, const OscillogramLayout& l, const std::array<double, kSampleCount>& times,
                int count, InputSignal input) {
  const int stepRow = ToScreenY(l, 1.0);
  for (int i = 1; i < count; ++i) {
    g.SetDrawColor(kBlue);
    if (input.kind == 2) {
      g.SetLineThickness(3);
      g.DrawLine(l.x0, l.y0, l.x0, stepRow);
      g.DrawLine(l.px[i - 1], stepRow, l.px[i], stepRow);
    } else if (input.kind == 3) {
      g.SetLineThickness(1);
      const double a = input.amplitude, w = input.pulsation;
      g.DrawLine(l.px[i - 1], ToScreenY(l, a * std::sin(w * times[i - 1])), l.px[i],
                 ToScreenY(l, a * std::sin(w * times[i])));
    }
    g.SetDrawColor(kYellow);
    g.SetLineThickness(1);
    g.DrawLine(l.px[i - 1], l.py[i - 1], l.px[i], l.py[i]);
  }
}

const char* InputLabel(int kind) {
  switch (kind) {
    case 1:
      return ", ingresso : impulso unitario";
    case 2:
      return ", ingresso : gradino unitario";
    default:
      return ", ingresso : sinusoide desiderata";
  }
}

int Centred(double centre, int width) { return RoundToPixel(centre - width / 2.0); }

void DrawCaptions(Graphics& g, const OscillogramLayout& l, int kind, const std::string& title,
                  const std::string& axisLabel, const std::string& legend) {
  g.SetDrawColor(kWhite);
  g.SetTextJustify(HorizontalJustify::Left, VerticalJustify::Top);
  const std::string fullLegend = legend + ", (scala 1:" + FormatScientific(l.valueGridStep, 10) + ")";
  const std::string heading = title + InputLabel(kind);
  g.SetTextStyle(GraphicsFont::SmallStroked, TextDirection::Horizontal, 0);
  g.DrawText(Centred(340, g.TextWidth(heading)), 15, heading);
  const std::string fullAxis = axisLabel + ", (scala 1:" + FormatScientific(l.timeGridStep, 10) + ")";
  g.DrawText(Centred(340, g.TextWidth(fullAxis)), 460, fullAxis);
  g.SetTextStyle(GraphicsFont::SmallStroked, TextDirection::Vertical, 0);
  g.DrawText(67, Centred(240, g.TextWidth(fullLegend)), fullLegend);
  g.SetTextStyle(GraphicsFont::SmallStroked, TextDirection::Horizontal, 0);
  g.DrawText(l.x0 - 10, l.y0 - 10, "0");
}

}  // namespace

void ShowOscillogram(Session& session, const std::array<double, kSampleCount>& times,
                     const std::array<double, kSampleCount>& outputs, int count,
                     const std::string& title, const std::string& axisLabel,
                     const std::string& legend) {
  const SystemModel& model = session.model;
  count = std::clamp(count, 1, kSampleCount);
  const OscillogramLayout layout =
      LayOutOscillogram(times, outputs, count, model.inputKind, model.sineAmplitude);
  Graphics& g = session.graphics;
  g.OpenGraphics();
  DrawFrameAxesGrid(g, layout);
  DrawCurves(g, layout, times, count, {model.inputKind, model.sineAmplitude, model.sinePulsation});
  DrawCaptions(g, layout, model.inputKind, title, axisLabel, legend);
  g.WaitForEnter();
  g.CloseGraphics();
  if (model.inputKind == 2) ShowStepTable(session.console, session.model);
}

}  // namespace talpore
