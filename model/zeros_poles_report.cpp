/*
 * Prints the zeros of a transfer function beside its poles and, below them, a verdict on
 * stability, the system type and the matching gain, in Italian. The two root columns come first,
 * because writing them also stores each root's pulsation and damping and counts the roots at the
 * origin. The verdict, the type and the low-order ratio rest on those counts, which stay in the
 * model. A root that is not finite ends the report after the columns.
 */
#include <cmath>
#include <string_view>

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
  // A root at -3 + 4j gives pulsation 5 and damping 0.6; one in the right half-plane gets a
  // negative damping. The test for zero keeps 0/0 out of the table.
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

constexpr std::string_view kUnrepresentable = "valore non rappresentabile";

void WriteRatio(Console& console, std::string_view prefix, Real ratio) {
  console.WriteText(prefix);
  if (std::isfinite(ratio)) {
    console.WriteReal(ratio, 7, 4);
  } else {
    console.WriteText(kUnrepresentable);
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

// z and p are the numbers of zeros and poles at the origin, and their difference picks the
// wording: z = 1 and p = 3 gives type 2 and the acceleration gain. From type 3 up, or with more
// zeros than poles, the ratio gets a neutral label.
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

struct RootColumn {
  int column;
  std::string_view title, header, subHeader;
};

// The pole headers have one blank more before "coeffi." and "smorza." than the zero ones.
constexpr RootColumn kZerosColumn = {
    1, "Gli zeri della FDT valgono :", " reale     immag.     pulsa.   coeffi.",
    "                      natur.   smorza."};
constexpr RootColumn kPolesColumn = {
    41, "I poli della FDT valgono :", " reale     immag.     pulsa.    coeffi.",
    "                      natur.    smorza."};

// One half of the report; fills the pulsations and dampings of the roots 1..count and
// returns how many of them lie at the origin.
int WriteRootColumn(Console& console, const RootColumn& c, int count, const RootSet& roots,
                    std::array<Real, 11>& pulsation, std::array<Real, 11>& damping) {
  console.MoveCursor(c.column, 1);
  console.WriteText(c.title);
  console.MoveCursor(c.column, 3);
  console.WriteText(c.header);
  console.MoveCursor(c.column, 4);
  console.WriteText(c.subHeader);
  int atOrigin = 0;
  for (int i = 1; i <= count; ++i) {
    const RootFigures f = Describe(roots.re[i], roots.im[i]);
    pulsation[i] = f.pulsation;
    damping[i] = f.damping;
    if (f.pulsation == 0) ++atOrigin;
    // Root 1 goes on row 5, right below the headers, so ten roots end on row 14 and leave row 15
    // for the verdict.
    console.MoveCursor(c.column, i + 4);
    WriteRootRow(console, roots.re[i], roots.im[i], f);
  }
  return atOrigin;
}

}  // namespace

void ShowZerosPolesReport(Console& console, SystemModel& model) {
  console.SetWindow(1, 2, 80, 19);
  console.SetBackground(1);
  console.ClearWindow();

  model.originZeroCount = WriteRootColumn(console, kZerosColumn, model.numDegree, model.zeros,
                                          model.zeroPulsation, model.zeroDamping);
  model.originPoleCount = WriteRootColumn(console, kPolesColumn, model.denDegree, model.poles,
                                          model.polePulsation, model.poleDamping);
  model.unstablePoleCount = 0;
  for (int i = 1; i <= model.denDegree; ++i) {
    // Poles on the imaginary axis count as unstable, but those at the origin are left out: zeros
    // there may cancel them, which the verdict checks separately.
    if (model.poles.re[i] >= 0 && model.polePulsation[i] > 0) ++model.unstablePoleCount;
  }

  console.MoveCursor(1, 15);
  // A root that is not a number decides nothing: no verdict, type or gain is drawn from it.
  if (!AllFinite(model.zeros, model.numDegree) || !AllFinite(model.poles, model.denDegree)) {
    console.WriteText("Stabilità, tipo e guadagno non determinabili: ");
    console.WriteText(kUnrepresentable);
    console.WriteText(".");
    // The ratio is cleared so that no value from an earlier run stays in the model.
    model.lowOrderRatio = 0;
    return;
  }
  if (model.unstablePoleCount == 0 && model.originZeroCount >= model.originPoleCount) {
    console.WriteText("La FDT è asintoticamente stabile.");
  } else {
    console.WriteText(
        "La FDT avendo poli a parte reale non negativa non è asintoticamente stabile.");
  }

  console.MoveCursor(1, 16);
  const int z = model.originZeroCount;
  const int p = model.originPoleCount;
  // Coefficients run from the highest power down, so going back z places from the constant term
  // lands on the lowest non-zero one: s² + 3s has numDegree 2 and z = 1, which picks num[1] = 3.
  model.lowOrderRatio = model.num[model.numDegree - z] / model.den[model.denDegree - p];
  WriteTypeAndGain(console, z, p, model.lowOrderRatio);
}

}  // namespace talpore
