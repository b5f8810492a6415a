/*
 * Turns roots found earlier into pulsations, dampings, a stability verdict, a type and a gain,
 * then draws them as two columns with the verdict below. ShowZerosPolesReport runs the chain: it
 * takes the working function from the model, computes a report, copies figures back into the model
 * and draws from that same report. The compute step touches neither console nor model. Zeros and
 * poles must be in the model beforehand, indexed from 1.
 */
#include "report/zeros_poles_report.h"

#include <cmath>
#include <string_view>

#include "model/derive.h"
#include "numeric/portable_math.h"
#include "platform/format.h"

namespace talpore {
namespace {

// Natural pulsation is the modulus of the root; damping -sigma/wn, 0 at the origin.
// hypot, because squaring a tiny root underflows to 0 and would put it at the origin.
void Describe(Real re, Real im, Real& pulsation, Real& damping) {
  // For -3 + 4j the pulsation is 5 and the damping 3 / 5 = 0.6; a root in the right half-plane
  // gets a negative damping.
  pulsation = portable::Hypot(re, im);
  damping = pulsation == 0 ? 0 : -re / pulsation + 0.0;  // a root on the axis: 0, not -0
}

// Fills the figures of roots 1..count and returns how many lie at the origin.
int DescribeRoots(const RootSet& roots, int count, std::array<Real, 11>& pulsation,
                  std::array<Real, 11>& damping) {
  int atOrigin = 0;
  for (int i = 1; i <= count; ++i) {
    Describe(roots.re[i], roots.im[i], pulsation[i], damping[i]);
    if (pulsation[i] == 0) ++atOrigin;
  }
  return atOrigin;
}

void WriteRootRow(Console& console, Real re, Real im, Real pulsation, Real damping) {
  console.WriteReal(re, 9);
  console.WriteText(" ");
  console.WriteReal(im, 9);
  console.WriteText("j ");
  console.WriteReal(pulsation, 9);
  console.WriteText(" ");
  console.WriteReal(damping, 9);
  console.NewLine();
}

void WriteRatio(Console& console, const Texts& texts, TextId prefix, Real ratio) {
  console.WriteText(texts(prefix));
  // A zero or tiny denominator coefficient can make the ratio infinite or NaN; words then take the
  // number's place.
  if (std::isfinite(ratio)) {
    console.WriteReal(ratio, 7, 4);
  } else {
    console.WriteText(texts(TextId::Unrepresentable));
  }
  console.WriteText(".");
  console.NewLine();
}

bool AllFinite(const RootSet& roots, int count) {
  for (int i = 1; i <= count; ++i) {
    if (!std::isfinite(roots.re[i]) || !std::isfinite(roots.im[i])) return false;
  }
  return true;
}

// The surplus of origin poles picks the wording: 2 poles and 1 zero give type 1 and the velocity
// gain, 2 poles and no zero type 2 and the acceleration gain. From type 3 on, the ratio keeps its
// general name.
void WriteTypeAndGain(Console& console, const Texts& texts, int z, int p, Real ratio) {
  if (z > p) {
    console.WriteText(texts(TextId::PureDerivatives, {FormatInteger(z - p)}));
    console.NewLine();
    WriteRatio(console, texts, TextId::LowOrderRatio, ratio);
  } else if (z == p) {
    console.WriteText(texts(TextId::TypeZero));
    console.NewLine();
    WriteRatio(console, texts, TextId::StaticGain, ratio);
  } else {
    console.WriteText(texts(TextId::TypeN, {FormatInteger(p - z)}));
    console.NewLine();
    const TextId gain = p - z == 1   ? TextId::VelocityGain
                        : p - z == 2 ? TextId::AccelerationGain
                                     : TextId::LowOrderRatio;
    WriteRatio(console, texts, gain, ratio);
  }
}

struct RootColumn {
  int column;
  TextId title, header, subHeader;
};

// The pole headers have one blank more before the damping's than the zero ones.
constexpr RootColumn kZerosColumn = {1, TextId::ZerosTitle, TextId::ZerosHeader,
                                     TextId::ZerosSubHeader};
constexpr RootColumn kPolesColumn = {41, TextId::PolesTitle, TextId::PolesHeader,
                                     TextId::PolesSubHeader};

void WriteRootColumn(Console& console, const Texts& texts, const RootColumn& c, int count,
                     const RootSet& roots, const std::array<Real, 11>& pulsation,
                     const std::array<Real, 11>& damping) {
  console.MoveCursor(c.column, 1);
  console.WriteText(texts(c.title));
  console.MoveCursor(c.column, 3);
  console.WriteText(texts(c.header));
  console.MoveCursor(c.column, 4);
  console.WriteText(texts(c.subHeader));
  for (int i = 1; i <= count; ++i) {
    // Each root sets its own position because WriteRootRow ends with a new line, which leaves the
    // column. Ten roots, the most the 1-based arrays hold, fill rows 5 to 14, just above the
    // verdict in row 15.
    console.MoveCursor(c.column, i + 4);
    WriteRootRow(console, roots.re[i], roots.im[i], pulsation[i], damping[i]);
  }
}

}  // namespace

ZerosPolesReport ComputeZerosPolesReport(const TransferFunction& working, const RootSet& zeros,
                                         const RootSet& poles) {
  ZerosPolesReport r;
  r.originZeroCount = DescribeRoots(zeros, working.numDegree, r.zeroPulsation, r.zeroDamping);
  r.originPoleCount = DescribeRoots(poles, working.denDegree, r.polePulsation, r.poleDamping);
  for (int i = 1; i <= working.denDegree; ++i) {
    // Poles on the imaginary axis count too: the pair ±2j adds two. Those at the origin are left
    // out here and weighed against the origin zeros below.
    if (poles.re[i] >= 0 && r.polePulsation[i] > 0) ++r.unstablePoleCount;
  }
  const int z = r.originZeroCount;
  const int p = r.originPoleCount;
  // A root that is not a number decides nothing: no verdict, type or gain from it.
  r.determinable = AllFinite(zeros, working.numDegree) && AllFinite(poles, working.denDegree);
  // An origin zero makes up for an origin pole: s / (s(s + 1)) has z = p = 1 and its other pole at
  // -1, so it passes.
  r.asymptoticallyStable = r.determinable && r.unstablePoleCount == 0 && z >= p;
  r.systemType = p - z;
  // Coefficients run from the highest power down, so z roots at the origin leave the last z of
  // them zero. For s² + 2s, denDegree is 2 and p is 1, which picks den[1] = 2.
  r.lowOrderRatio = working.num[working.numDegree - z] / working.den[working.denDegree - p];
  return r;
}

void DrawZerosPolesReport(Console& console, const TransferFunction& working, const RootSet& zeros,
                          const RootSet& poles, const ZerosPolesReport& r, const Texts& texts) {
  console.SetWindow(1, 2, 80, 19);
  console.SetBackground(1);
  console.ClearWindow();
  WriteRootColumn(console, texts, kZerosColumn, working.numDegree, zeros, r.zeroPulsation,
                  r.zeroDamping);
  WriteRootColumn(console, texts, kPolesColumn, working.denDegree, poles, r.polePulsation,
                  r.poleDamping);
  console.MoveCursor(1, 15);
  // Leaves before the type and gain, since the origin counts behind them settle nothing when a
  // root is not finite.
  if (!r.determinable) {
    console.WriteText(texts(TextId::NotDeterminable));
    console.WriteText(texts(TextId::Unrepresentable));
    console.WriteText(".");
    return;
  }
  if (r.asymptoticallyStable) {
    console.WriteText(texts(TextId::AsymptoticallyStable));
  } else {
    console.WriteText(texts(TextId::NotAsymptoticallyStable));
  }
  console.MoveCursor(1, 16);
  WriteTypeAndGain(console, texts, r.originZeroCount, r.originPoleCount, r.lowOrderRatio);
}

void ShowZerosPolesReport(Console& console, SystemModel& model, const Texts& texts) {
  const TransferFunction working = WorkingFunction(model);
  const ZerosPolesReport r = ComputeZerosPolesReport(working, model.zeros, model.poles);
  // The figures are stored whatever the verdict; determinable, the verdict itself and systemType
  // stay in the local report.
  model.zeroPulsation = r.zeroPulsation;
  model.zeroDamping = r.zeroDamping;
  model.polePulsation = r.polePulsation;
  model.poleDamping = r.poleDamping;
  model.originZeroCount = r.originZeroCount;
  model.originPoleCount = r.originPoleCount;
  model.unstablePoleCount = r.unstablePoleCount;
  model.lowOrderRatio = r.lowOrderRatio;
  DrawZerosPolesReport(console, working, model.zeros, model.poles, r, texts);
}

}  // namespace talpore
