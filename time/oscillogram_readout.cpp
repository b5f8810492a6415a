// y(t) at the cursor's instant from the closed form; u(t) from the input's own formula.
#include "time/oscillogram_readout.h"

#include <cmath>

#include "screens/readout_text.h"
#include "time/evaluation.h"

namespace talpore {
namespace {

std::optional<double> InputAt(const OutputTransform& transform, double t) {
  switch (transform.inputKind) {
    case 1:
      if (t == 0) return std::nullopt;
      return 0.0;
    case 2:
      return t >= 0 ? transform.stepAmplitude : 0.0;
    default:
      return transform.sineAmplitude * std::sin(transform.sinePulsation * t);
  }
}

std::string ValueText(const Readout& r, const char* unit) {
  switch (r.kind) {
    case Readout::Kind::kValue:
      return ReadoutNumber(r.value) + unit;
    case Readout::Kind::kInfinite:
      return "infinito";
    case Readout::Kind::kNone:
      break;
  }
  return "--";
}

}  // namespace

OscillogramReadout ReadOscillogramAt(const OutputTransform& transform, double t) {
  return {t, InputAt(transform, t), OutputAt(transform, t)};
}

std::vector<std::string> OscillogramReadoutLines(const OscillogramReadout& r) {
  const std::string input = r.input ? ReadoutNumber(*r.input) : "δ(t)";
  return {"t = " + ReadoutNumber(r.time) + " s   ingresso = " + input +
          "   uscita = " + ReadoutNumber(r.output)};
}

std::vector<std::string> StepMetricsLines(const StepMetrics& m) {
  return {"tempo di salita = " + ValueText(m.riseTime, " s") + "   tempo di assestamento (2%) = " +
              ValueText(m.settlingTime, " s"),
          "sovraelongazione = " + ValueText(m.overshoot, " %") + "   picco = " +
              ValueText(m.peak, "") + " a t = " + ValueText(m.peakTime, " s") +
              "   valore finale = " + ValueText(m.finalValue, "")};
}

std::string OscillogramDifferenceLine(const OscillogramReadout& first,
                                      const OscillogramReadout& second) {
  return "Δt = " + ReadoutNumber(second.time - first.time) +
         " s   Δy = " + ReadoutNumber(second.output - first.output);
}

}  // namespace talpore
