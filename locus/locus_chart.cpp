/*
 * Turns the zeros and swept roots into a picture: one pass over their finite coordinates fixes
 * both axis ranges, and these ranges then map every point to a pixel for the frame, the marks and
 * the end labels. Painting needs an open graphics screen, so ShowLocusChart opens it, paints,
 * passes a picture of the same tables to a LocusCursor and closes the screen after the wait. A
 * LocusPicture holds references, so the model must outlive it.
 */
#include "locus/locus_chart.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "locus/locus_cursor.h"
#include "model/derive.h"
#include "platform/format.h"
#include "platform/framed_bar.h"

namespace talpore {
namespace {

// The plot area is 520 by 420 pixels. ScreenX and ScreenY have those two differences written out,
// so they must change together with these bounds, and so must the copies in locus_cursor.cpp.
constexpr int kLeft = 80, kTop = 30, kRight = 600, kBottom = 450;
constexpr int kBlue = 1, kCyan = 3, kLightRed = 12, kYellow = 14, kWhite = 15;

// `empty` lets the first finite value set both ends, so the initial 0 never counts as a point: 3
// then 5 gives 3..5, not 0..5. With no finite value both ends stay 0.
struct Extent {
  Real low = 0, high = 0;
  bool empty = true;
  void Include(Real v) {
    if (!std::isfinite(v)) return;  // a root the finder could not make finite has no place
    low = empty ? v : std::min(low, v);
    high = empty ? v : std::max(high, v);
    empty = false;
  }
};

// Widens the range by a tenth and makes sure it reaches 0; both ends 0 gives -10..10.
void Widen(Real& low, Real& high) {
  // An end on its own side of 0 moves outwards, otherwise it crosses 0 by a tenth of the other
  // end: -4..2 gives -4.4..2.2, and 1..5 gives -0.5..5.5.
  low = low < 0 ? 1.1 * low : -0.1 * high;
  // `low` is already widened here, so -4..-1 becomes -4.4..0.44.
  high = high > 0 ? 1.1 * high : -0.1 * low;
  if (low == 0 && high == 0) {
    low = -10;
    high = 10;
  }
}

// Pixel coordinates as reals: far-off roots must not overflow an integer.
Real ScreenX(const LocusRanges& r, Real x) {
  return std::round((x - r.xMin) * 520 / (r.xMax - r.xMin) + kLeft);
}
// The factor is negative because pixel rows grow downwards: yMin lands on row 450 and yMax on row
// 30.
Real ScreenY(const LocusRanges& r, Real y) {
  return std::round((y - r.yMin) * (-420) / (r.yMax - r.yMin) + kBottom);
}

void DrawFrameAndAxes(Graphics& g, const LocusRanges& ranges) {
  g.SetSolidFill(kCyan);
  g.SetDrawColor(kLightRed);
  g.SetLineThickness(3);
  DrawFramedBar(g, kLeft, kTop, kRight, kBottom);
  // Both ranges contain 0, so the origin is inside the frame.
  const PlotPoint origin = ToPlotPoint(ranges, 0, 0).value_or(PlotPoint{kLeft, kBottom});
  g.SetLineThickness(1);
  g.DrawLine(kLeft, origin.y, kRight, origin.y);
  g.DrawLine(origin.x, kTop, origin.x, kBottom);
}

void DrawMark(Graphics& g, const LocusRanges& ranges, Real re, Real im, const char* mark) {
  if (const auto p = ToPlotPoint(ranges, re, im)) g.DrawText(p->x, p->y, mark);
}

void DrawMarks(Graphics& g, const LocusPicture& picture, const LocusRanges& ranges) {
  g.SetTextStyle(GraphicsFont::Bitmap8x8, TextDirection::Horizontal, 2);
  g.SetTextJustify(HorizontalJustify::Centre, VerticalJustify::Centre);
  g.SetDrawColor(kBlue);
  for (int j = 1; j <= picture.counts[0]; ++j)
    DrawMark(g, ranges, picture.re[0][j], picture.im[0][j], "X");
  for (int j = 1; j <= picture.zeroCount; ++j)
    DrawMark(g, ranges, picture.zeros.re[j], picture.zeros.im[j], "O");
  g.SetTextStyle(GraphicsFont::Bitmap8x8, TextDirection::Horizontal, 1);
  g.SetDrawColor(kYellow);
  // Row 0 is drawn again as dots, so a small dot lies on top of each pole's X.
  for (int k = 0; k <= kLocusSteps; ++k) {
    for (int j = 1; j <= picture.counts[k]; ++j)
      DrawMark(g, ranges, picture.re[k][j], picture.im[k][j], "\u2219");
  }
}

void DrawCaptions(Graphics& g, const Texts& texts, const std::string& label,
                  const LocusRanges& ranges) {
  g.SetDrawColor(kWhite);
  g.SetTextStyle(GraphicsFont::SmallStroked, TextDirection::Horizontal, 0);
  g.SetTextJustify(HorizontalJustify::Centre, VerticalJustify::Centre);
  g.DrawText(340, 15, label);
  g.DrawText(337, 460, texts(TextId::LocusRealAxis));
  g.SetTextStyle(GraphicsFont::SmallStroked, TextDirection::Vertical, 0);
  g.DrawText(60, 234, texts(TextId::LocusImaginaryAxis));
  g.SetTextStyle(GraphicsFont::SmallStroked, TextDirection::Horizontal, 0);
  g.DrawText(110, 460, FormatScientific(ranges.xMin, 10));
  const std::string xMax = FormatScientific(ranges.xMax, 10);
  g.DrawText(640 - g.TextWidth(xMax), 460, xMax);
  g.DrawText(39, 445, FormatScientific(ranges.yMin, 10));
  g.DrawText(39, 30, FormatScientific(ranges.yMax, 10));
}

}  // namespace

std::string LocusCaption(int kind, Real maxGain, const Texts& texts) {
  const std::string gain = FormatScientific(maxGain, 4);
  return texts(kind == 1 ? TextId::LocusCaptionDirect : TextId::LocusCaptionInverse, {gain});
}

LocusPicture PictureOf(const SystemModel& model) {
  return {model.zeros,  model.numDegree,      model.locusRe,
          model.locusIm, model.locusRootCount, model.locusLabel};
}

LocusRanges ComputeLocusRanges(const SystemModel& model) {
  return ComputeLocusRanges(PictureOf(model));
}

LocusRanges ComputeLocusRanges(const LocusPicture& picture) {
  Extent re, im;
  for (int j = 1; j <= picture.zeroCount; ++j) {
    re.Include(picture.zeros.re[j]);
    im.Include(picture.zeros.im[j]);
  }
  for (int k = 0; k <= kLocusSteps; ++k) {
    for (int j = 1; j <= picture.counts[k]; ++j) {
      re.Include(picture.re[k][j]);
      im.Include(picture.im[k][j]);
    }
  }
  LocusRanges r{re.low, re.high, im.low, im.high};
  // The axes are widened independently and each fills its side of the frame, so their scales
  // usually differ and angles on the screen are not those of the s plane.
  Widen(r.xMin, r.xMax);
  Widen(r.yMin, r.yMax);
  return r;
}

std::optional<PlotPoint> ToPlotPoint(const LocusRanges& ranges, Real re, Real im) {
  // Rounding comes before the frame test, so a point under half a pixel outside still counts:
  // 600.4 becomes 600. The cast to int must follow the test, since converting a real too large for
  // an int is undefined.
  const Real x = ScreenX(ranges, re);
  const Real y = ScreenY(ranges, im);
  // Written so that NaN fails every test.
  if (!(x >= kLeft && x <= kRight && y >= kTop && y <= kBottom)) return std::nullopt;
  return PlotPoint{static_cast<int>(x), static_cast<int>(y)};
}

void PaintLocusChart(Graphics& g, const LocusPicture& picture, const Texts& texts) {
  const LocusRanges ranges = ComputeLocusRanges(picture);
  DrawFrameAndAxes(g, ranges);
  DrawMarks(g, picture, ranges);
  DrawCaptions(g, texts, picture.label, ranges);
}

void ShowLocusChart(Session& session) {
  const SystemModel& model = session.model;
  Graphics& g = session.graphics;
  g.OpenGraphics();
  PaintLocusChart(g, PictureOf(model), session.texts);
  LocusCursor cursor({EnteredFunction(model), model.locusSign, model.locusGainStep,
                      model.locusMaxGain},
                     PictureOf(model), session.random, session.texts);
  g.WaitForEnter(cursor);
  g.CloseGraphics();
}

}  // namespace talpore
