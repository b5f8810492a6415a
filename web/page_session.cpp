/*
 * Turns the state of a running session into a link, batch command lines and a chart name, and
 * checks the coefficients a link brings. Observe compares fingerprints of the model's values with
 * those of the previous look and, where one changed, records the request behind it under the loop
 * that menuChoice points to. Commands writes out these records, while Link and ChartName read the
 * model directly. Observe therefore has to run while menuChoice still names the analysis just
 * computed.
 */
#include "web/page_session.h"

#include <cmath>
#include <cstring>

#include "batch/number_text.h"
#include "screens/convert.h"

namespace talpore {
namespace {

constexpr int kMaxDegree = 7;

// FNV-1a over the bytes of the values: tells whether an analysis was computed again.
class Fingerprint {
 public:
  template <typename T>
  Fingerprint& Add(const T& value) {
    // Hashes the stored bytes, so T must be trivially copyable, and 0.0 and -0.0 count as
    // different values.
    unsigned char bytes[sizeof value];
    std::memcpy(bytes, &value, sizeof value);
    for (unsigned char b : bytes) hash_ = (hash_ ^ b) * 1099511628211ull;
    return *this;
  }
  std::uint64_t Value() const { return hash_; }

 private:
  std::uint64_t hash_ = 14695981039346656037ull;
};

// Stores the new print as it compares, so a second call with the same value answers false.
bool Changed(std::uint64_t& kept, std::uint64_t now) {
  const bool changed = kept != now;
  kept = now;
  return changed;
}

std::string Joined(const CoeffArray& coefficients, int degree, const char* separator) {
  std::string text;
  for (int i = 0; i <= degree; ++i) {
    if (i > 0) text += separator;
    text += ShortestText(coefficients[i]);
  }
  return text;
}

// The duration typed, from the samples' step (t_i = i·(T/400)): the double nearest
// 400·step whose quarter-hundredth is that step, so the samples come out the same.
double DurationOfSamples(const SystemModel& model) {
  const double step = model.sampleTimes[1];
  double duration = step * (kSampleCount - 1);
  // Moves one double at a time, up when the quotient is too small and down otherwise, and stops
  // after 8 moves even without an exact match. A step of 0.025 gives 10 at once, since 10/400 is
  // 0.025 again.
  for (int tries = 0; tries < 8 && duration / (kSampleCount - 1) != step; ++tries) {
    duration = std::nextafter(duration, duration / (kSampleCount - 1) < step ? INFINITY : 0.0);
  }
  return duration;
}

InputSignal CurrentInput(const SystemModel& model) {
  InputSignal input;
  input.kind = model.inputKind;
  input.amplitude = model.inputKind == 3 ? model.sineAmplitude : model.stepAmplitude;
  input.pulsation = model.sinePulsation;
  return input;
}

void AddTime(std::vector<std::string>& args, const LoopAnalyses& loop) {
  // A duration without an input is dropped here, which is why LoopAnalyses::Any does not count it.
  if (!loop.input) return;
  const InputSignal& input = *loop.input;
  if (input.kind == 1) args.push_back("--impulse");
  if (input.kind == 2) args.push_back("--step");
  if (input.kind == 3) {
    args.push_back("--sine");
    args.push_back(ShortestText(input.amplitude) + ":" + ShortestText(input.pulsation));
  }
  if (loop.duration) {
    args.push_back("--duration");
    args.push_back(ShortestText(*loop.duration));
  }
}

}  // namespace

void PageSessionLog::Observe() {
  const SystemModel& m = model_;
  Fingerprint system;
  system.Add(m.tfEntered).Add(m.numDegree).Add(m.denDegree).Add(m.numEntered).Add(m.denEntered)
      .Add(m.feedbackGain);
  // Records belong to one system, so a new coefficient, degree or gain drops them all; entering
  // identical values again keeps them.
  if (Changed(systemPrint_, system.Value())) {
    open_ = closed_ = {};
    locus_.reset();
  }
  if (!m.tfEntered) return;
  // Choices other than 3 and 5 fall to the open loop, but the tests below write to it just for 2
  // and 4.
  const bool closed = m.menuChoice == 3 || m.menuChoice == 5;
  LoopAnalyses& loop = closed ? closed_ : open_;

  Fingerprint frequency;
  frequency.Add(m.freqPointCount).Add(m.freqPulsation).Add(m.freqMagnitudeDb).Add(m.freqPhase);
  // Changed stands first in the condition so that the kept print is updated even under another
  // menu choice; with the order reversed, an old change could be credited to a later analysis.
  if (Changed(frequencyPrint_, frequency.Value()) && (m.menuChoice == 2 || m.menuChoice == 3)) {
    loop.frequency = FrequencyRange{m.freqMinPulsation, m.freqDecades};
  }
  // Taken without a fingerprint at each look, so the input last chosen replaces the earlier one
  // even before new samples exist.
  if ((m.menuChoice == 4 || m.menuChoice == 5) && m.inputChosen) {
    loop.input = CurrentInput(m);
  }
  Fingerprint samples;
  samples.Add(m.sampleCount).Add(m.sampleTimes).Add(m.sampleOutputs);
  if (Changed(samplesPrint_, samples.Value()) && (m.menuChoice == 4 || m.menuChoice == 5) &&
      m.sampleCount > 1) {
    loop.duration = DurationOfSamples(m);
  }
  Fingerprint locus;
  locus.Add(m.locusMaxGain).Add(m.locusSign).Add(m.locusRe).Add(m.locusIm);
  if (Changed(locusPrint_, locus.Value()) && m.menuChoice == 6) {
    locus_ = LocusRequest{m.locusSign, m.locusMaxGain};
  }
}

std::string PageSessionLog::Link() const {
  if (!model_.tfEntered) return "";
  return "num=" + Joined(model_.numEntered, model_.numDegree, ",") +
         "&den=" + Joined(model_.denEntered, model_.denDegree, ",") +
         "&h=" + ShortestText(model_.feedbackGain);
}

std::vector<std::vector<std::string>> PageSessionLog::Commands() const {
  if (!model_.tfEntered) return {};
  const std::vector<std::string> system = {
      "--num",  Joined(model_.numEntered, model_.numDegree, " "),
      "--den",  Joined(model_.denEntered, model_.denDegree, " "),
      "--gain", ShortestText(model_.feedbackGain)};
  std::vector<bool> loops;  // closed or not, in the order open, closed
  if (open_.Any()) loops.push_back(false);
  if (closed_.Any()) loops.push_back(true);
  // With nothing run, or the locus alone, one open-loop command still carries the report. If just
  // the closed loop was used, its command is the first and takes the locus.
  if (loops.empty()) loops.push_back(false);
  std::vector<std::vector<std::string>> commands;
  for (const bool closed : loops) {
    const LoopAnalyses& loop = closed ? closed_ : open_;
    std::vector<std::string> args = system;
    args.insert(args.end(), {"--loop", closed ? "closed" : "open", "--report"});
    if (loop.frequency) {
      args.push_back("--bode");
      args.push_back(ShortestText(loop.frequency->minPulsation) + ":" +
                     std::to_string(loop.frequency->decades));
    }
    AddTime(args, loop);
    // The locus does not depend on the loop: it goes with the first command.
    if (locus_ && commands.empty()) {
      args.push_back("--locus");
      args.push_back(std::string(locus_->sign > 0 ? "direct:" : "inverse:") +
                     ShortestText(locus_->maxGain));
    }
    commands.push_back(args);
  }
  return commands;
}

std::string PageSessionLog::ChartName() const {
  switch (model_.menuChoice) {
    case 2:
    case 3:
      return "bode";
    case 4:
    case 5:
      return "risposta";
    case 6:
      return "luogo";
    default:
      return "grafico";
  }
}

std::string CheckLinkSystem(const std::vector<std::string>& numerator,
                            const std::vector<std::string>& denominator, const std::string& gain,
                            const Texts& t) {
  const int numDegree = int(numerator.size()) - 1;
  const int denDegree = int(denominator.size()) - 1;
  if (numDegree < 0 || numDegree > kMaxDegree) return std::string(t(TextId::LinkNumeratorSize));
  // The denominator needs at least degree 1 and no less than the numerator's: three numerator
  // coefficients, degree 2, call for three to eight in the denominator.
  if (denDegree < std::max(numDegree, 1) || denDegree > kMaxDegree)
    return std::string(t(TextId::LinkDenominatorSize));
  for (const auto* list : {&numerator, &denominator}) {
    const bool isNumerator = list == &numerator;
    for (std::size_t i = 0; i < list->size(); ++i) {
      const RealEntry entry = ParseRealEntry((*list)[i]);
      if (!entry.value) {
        return t(isNumerator ? TextId::LinkNumeratorCoefficient : TextId::LinkDenominatorCoefficient,
                 {std::to_string(i + 1)});
      }
      // The degree comes from the list's length, so a zero in first place would make it too high.
      if (i == 0 && *entry.value == 0)
        return std::string(t(isNumerator ? TextId::LinkNumeratorLeading : TextId::LinkDenominatorLeading));
    }
  }
  const RealEntry h = ParseRealEntry(gain);
  // Written as a negation so that a NaN gain is refused along with zero and negative ones.
  if (!h.value || !(*h.value > 0)) return std::string(t(TextId::LinkGain));
  return "";
}

}  // namespace talpore
