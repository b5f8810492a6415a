// y(t) at the cursor's instant from the closed form; u(t) from the input's own formula.
#include "time/oscillogram_readout.h"

#include <cmath>

#include "numeric/portable_math.h"
#include "screens/readout_text.h"
#include "time/evaluation.h"

namespace talpore {
namespace {

// The step has its full amplitude at t = 0 itself and is 0 before it. The sinusoid is not cut off
// at negative times, and the default branch also takes any kind other than 1 or 2.
std::optional<double> InputAt(const OutputTransform& transform, double t) {
  switch (transform.inputKind) {
    case 1:
      if (t == 0) return std::nullopt;
      return 0.0;
    case 2:
      return t >= 0 ? transform.stepAmplitude : 0.0;
    default:
      return transform.sineAmplitude * portable::Sin(transform.sinePulsation * t);
  }
}

// The unit is attached only to a finite number: an infinite value gives the translated word alone,
// and a missing one the dashes after the switch.
std::string ValueText(const Readout& r, const char* unit, const Texts& texts) {
  switch (r.kind) {
    case Readout::Kind::kValue:
      return ReadoutNumber(r.value) + unit;
    case Readout::Kind::kInfinite:
      return std::string(texts(TextId::ReadoutInfinite));
    case Readout::Kind::kNone:
      break;
  }
  return "--";
}

}  // namespace

OscillogramReadout ReadOscillogramAt(const OutputTransform& transform, double t) {
  return {t, InputAt(transform, t), OutputAt(transform, t)};
}

std::vector<std::string> OscillogramReadoutLines(const OscillogramReadout& r, const Texts& texts) {
  // Only an empty input takes the impulse text, so an impulse read at any other instant shows the
  // number 0.
  const std::string input =
      r.input ? ReadoutNumber(*r.input) : std::string(texts(TextId::OscReadoutImpulse));
  return {texts(TextId::OscReadoutValues,
                {ReadoutNumber(r.time), input, ReadoutNumber(r.output)})};
}

std::vector<std::string> StepMetricsLines(const StepMetrics& m, const Texts& texts) {
  return {texts(TextId::OscReadoutTimes,
                {ValueText(m.riseTime, " s", texts), ValueText(m.settlingTime, " s", texts)}),
          texts(TextId::OscReadoutPeak,
                {ValueText(m.overshoot, " %", texts), ValueText(m.peak, "", texts),
                 ValueText(m.peakTime, " s", texts), ValueText(m.finalValue, "", texts)})};
}

// Second minus first, in pinning order: pins at 3 s and then 1 s give -2 s. The value compared is
// the output, whichever curve the cursor was on.
std::string OscillogramDifferenceLine(const OscillogramReadout& first,
                                      const OscillogramReadout& second, const Texts& texts) {
  return texts(TextId::OscReadoutDifference, {ReadoutNumber(second.time - first.time),
                                              ReadoutNumber(second.output - first.output)});
}

}  // namespace talpore
