#include <cmath>

#include "model/screens.h"

namespace talpore {
namespace {

struct RootFigures {
  Real pulsation;
  Real damping;
};

// Natural pulsation is the modulus of the root; damping -sigma/wn, 0 at the origin.
// hypot, because squaring a tiny root underflows to 0 and would put it at the origin.
RootFigures Describe(Real re, Real im) {
  const Real pulsation = std::hypot(re, im);
  return {pulsation, pulsation == 0 ? 0 : -re / pulsation};
}

void WriteRootRow(Console& console, Real re, Real im, const RootFigures& f) {
  console.WriteReal(re, 9);
  console.WriteText(" ");
  console.WriteReal(im, 9);
  console.WriteText("j ");
  console.WriteReal(f.pulsation, 9);
  console.WriteText(" ");
  console.WriteReal(f.damping, 9);
  console.NewLine();
}

void WriteRatio(Console& console, std::string_view prefix, Real ratio) {
  console.WriteText(prefix);
  console.WriteReal(ratio, 7, 4);
  console.WriteText(".");
  console.NewLine();
}

void WriteTypeAndGain(Console& console, int z, int p, Real ratio) {
  constexpr std::string_view kRatioLine =
      "Il rapporto fra i coefficienti non nulli di minor grado vale ";
  if (z > p) {
    console.WriteText("La FDT presenta ");
    console.WriteInteger(z - p);
    console.WriteText(" derivazioni pure.");
    console.NewLine();
    WriteRatio(console, kRatioLine, ratio);
  } else if (z == p) {
    console.WriteText("La FDT è di tipo 0 .");
    console.NewLine();
    WriteRatio(console, "Guadagno statico = ", ratio);
  } else {
    console.WriteText("La FDT è di tipo ");
    console.WriteInteger(p - z);
    console.WriteText(".");
    console.NewLine();
    if (p - z == 1) {
      WriteRatio(console, "Guadagno di velocità = ", ratio);
    } else if (p - z == 2) {
      WriteRatio(console, "Guadagno di accelerazione = ", ratio);
    } else {
      WriteRatio(console, kRatioLine, ratio);
    }
  }
}

}  // namespace

void ShowZerosPolesReport(Console& console, SystemModel& model) {
  console.SetWindow(1, 2, 80, 19);
  console.SetBackground(1);
  console.ClearWindow();

  console.MoveCursor(1, 1);
  console.WriteText("Gli zeri della FDT valgono :");
  console.MoveCursor(1, 3);
  console.WriteText(" reale     immag.     pulsa.   coeffi.");
  console.MoveCursor(1, 4);
  console.WriteText("                      natur.   smorza.");
  model.originZeroCount = 0;
  for (int i = 1; i <= model.numDegree; ++i) {
    const RootFigures f = Describe(model.zeros.re[i], model.zeros.im[i]);
    model.zeroPulsation[i] = f.pulsation;
    model.zeroDamping[i] = f.damping;
    if (f.pulsation == 0) ++model.originZeroCount;
    console.MoveCursor(1, i + 4);
    WriteRootRow(console, model.zeros.re[i], model.zeros.im[i], f);
  }

  console.MoveCursor(41, 1);
  console.WriteText("I poli della FDT valgono :");
  console.MoveCursor(41, 3);
  console.WriteText(" reale     immag.     pulsa.    coeffi.");
  console.MoveCursor(41, 4);
  console.WriteText("                      natur.    smorza.");
  model.originPoleCount = 0;
  model.unstablePoleCount = 0;
  for (int i = 1; i <= model.denDegree; ++i) {
    const RootFigures f = Describe(model.poles.re[i], model.poles.im[i]);
    model.polePulsation[i] = f.pulsation;
    model.poleDamping[i] = f.damping;
    if (f.pulsation == 0) ++model.originPoleCount;
    if (model.poles.re[i] >= 0 && f.pulsation > 0) ++model.unstablePoleCount;
    console.MoveCursor(41, i + 4);
    WriteRootRow(console, model.poles.re[i], model.poles.im[i], f);
  }

  console.MoveCursor(1, 15);
  if (model.unstablePoleCount == 0 && model.originZeroCount >= model.originPoleCount) {
    console.WriteText("La FDT è asintoticamente stabile.");
  } else {
    console.WriteText("La FDT avendo poli a parte reale non negativa non è asintoticamente stabile.");
  }

  console.MoveCursor(1, 16);
  const int z = model.originZeroCount;
  const int p = model.originPoleCount;
  model.lowOrderRatio = model.num[model.numDegree - z] / model.den[model.denDegree - p];
  WriteTypeAndGain(console, z, p, model.lowOrderRatio);
}

}  // namespace talpore
