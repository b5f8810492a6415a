#include "frequency/frequency_range.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "frequency/frequency_response.h"
#include "model/derive.h"
#include "screens/convert.h"

namespace talpore {
namespace {

constexpr int kMaxDecades = 6;
constexpr Real kImaginaryAxisTolerance = 1E-6;

void ShowCornerPulsations(Console& console, const CornerPulsations& corners) {
  console.SetWindow(1, 20, 80, 23);
  console.SetBackground(5);
  console.ClearWindow();
  console.WriteText("La pulsazione di angolo di valore minimo è  : ");
  console.WriteReal(corners.smallest, 10);
  console.WriteText(" [rad/s]");
  console.NewLine();
  console.WriteText("La pulsazione di angolo di valore massimo è : ");
  console.WriteReal(corners.largest, 10);
  console.WriteText(" [rad/s]");
}

// The range line of a refused magnitude goes on the free row 23, above the question.
void ShowDomainLine(Console& console, bool shown) {
  console.SetWindow(1, 23, 80, 23);
  console.ClearWindow();
  if (shown) console.WriteText(kEntryDomainLine);
  console.SetWindow(1, 24, 80, 25);
}

void AskMinPulsation(Console& console, SystemModel& model) {
  bool domainLineShown = false;
  for (;;) {
    console.ClearWindow();
    console.WriteText(
        "Introduci la pulsazione minima ( > 0 ) per la quale vuoi tracciare i grafici,");
    console.NewLine();
    console.WriteText("nella forma  1E±exp  : ");
    model.inputLine = console.ReadLine();
    const RealEntry entry = ParseRealEntry(model.inputLine);
    model.valCode = entry.value ? 0 : 1;
    model.freqMinPulsation = entry.value.value_or(0);
    if (entry.outOfDomain != domainLineShown) {
      domainLineShown = entry.outOfDomain;
      ShowDomainLine(console, domainLineShown);
    }
    if (model.valCode == 0 && model.freqMinPulsation > 0) return;
  }
}

void AskDecades(Console& console, SystemModel& model) {
  for (;;) {
    console.ClearWindow();
    console.WriteText(
        "Introduci il numero di decadi della scala logaritmica a base 10 per le quali");
    console.NewLine();
    console.WriteText("vuoi tracciare i grafici, sotto forma di intero non superiore a 6 : ");
    model.inputLine = console.ReadLine();
    const auto value = ParseInteger(model.inputLine);
    model.valCode = value ? 0 : 1;
    if (value && *value >= 1 && *value <= kMaxDecades) {
      model.freqDecades = static_cast<int>(*value);
      return;
    }
  }
}

void ShowRefusal(Console& console) {
  console.SetWindow(1, 20, 80, 25);
  console.ClearWindow();
  console.WriteText(
      "Hai inserito una gamma di pulsazioni per la quale i valori calcolati assumono");
  console.NewLine();
  console.WriteText(
      "dimensioni eccessive, ciò può dipendere dai liminti di calcolo del computer o");
  console.NewLine();
  console.WriteText(
      "dal fatto che per qualche valore di pulsazione la risposta in frequenza tende");
  console.NewLine();
  console.WriteText("ad infinito (caso di poli puramente immaginari).");
  console.WriteText(std::string(29, ' '));
  console.NewLine();
  console.NewLine();
  console.WriteText("Premi il tasto di invio ...");
  console.ReadLine();
}

}  // namespace

namespace {

CornerPulsations CornersOf(const std::array<Real, 11>& zeroPulsation,
                           const std::array<Real, 11>& polePulsation, int numDegree,
                           int denDegree) {
  CornerPulsations corners{polePulsation[1], polePulsation[1]};
  for (int i = 1; i <= denDegree; ++i) {
    corners.smallest = std::min(corners.smallest, polePulsation[i]);
    corners.largest = std::max(corners.largest, polePulsation[i]);
  }
  for (int i = 1; i <= numDegree; ++i) {
    corners.smallest = std::min(corners.smallest, zeroPulsation[i]);
    corners.largest = std::max(corners.largest, zeroPulsation[i]);
  }
  return corners;
}

}  // namespace

CornerPulsations FindCornerPulsations(const ZerosPolesReport& report, int numDegree,
                                      int denDegree) {
  return CornersOf(report.zeroPulsation, report.polePulsation, numDegree, denDegree);
}

CornerPulsations FindCornerPulsations(const SystemModel& model) {
  return CornersOf(model.zeroPulsation, model.polePulsation, model.numDegree, model.denDegree);
}

Real RangeMaxPulsation(Real minPulsation, int decades) {
  Real maxPulsation = minPulsation;
  for (int k = 0; k < decades; ++k) maxPulsation *= 10;
  return maxPulsation;
}

RangeRefusal CheckFrequencyRange(const RootSet& poles, int denDegree, Real minPulsation,
                                 Real maxPulsation) {
  for (int i = 1; i <= denDegree; ++i) {
    const Real height = std::fabs(poles.im[i]);
    if (std::fabs(poles.re[i]) < kImaginaryAxisTolerance && poles.im[i] != 0 &&
        minPulsation <= height && height <= maxPulsation) {
      return RangeRefusal::kImaginaryPole;
    }
  }
  // wmax^m > 10^16: the powers of the denominator would grow too large.
  if (denDegree >= 1 && std::log(maxPulsation) > 16 * std::log(10.0) / denDegree)
    return RangeRefusal::kTooWide;
  return RangeRefusal::kNone;
}

bool IsRangeRefused(const RootSet& poles, int denDegree, Real minPulsation, Real maxPulsation) {
  return CheckFrequencyRange(poles, denDegree, minPulsation, maxPulsation) != RangeRefusal::kNone;
}

bool IsRangeRepresentable(const TransferFunction& working, const FrequencyRange& range) {
  const FrequencyResponse r = ComputeFrequencyResponse(working, range);
  return IsResponseRepresentable(r.magnitudeDb, r.phase, r.grid.pointCount);
}

void ChooseFrequencyRange(Session& session) {
  Console& console = session.console;
  SystemModel& model = session.model;
  const CornerPulsations corners = FindCornerPulsations(model);
  for (;;) {
    ShowCornerPulsations(console, corners);
    console.SetWindow(1, 24, 80, 25);
    console.SetBackground(5);
    AskMinPulsation(console, model);
    AskDecades(console, model);
    model.freqMaxPulsation = RangeMaxPulsation(model.freqMinPulsation, model.freqDecades);
    if (!IsRangeRefused(model.poles, model.denDegree, model.freqMinPulsation,
                        model.freqMaxPulsation) &&
        IsRangeRepresentable(WorkingFunction(model),
                             FrequencyRange{model.freqMinPulsation, model.freqDecades})) {
      break;
    }
    ShowRefusal(console);
  }
  console.ClearWindow();
  console.SetWindow(1, 1, 80, 25);
  console.MoveCursor(1, 25);
  console.WriteText("attendi prego ...");
}

}  // namespace talpore
