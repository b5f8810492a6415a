/*
 * Asks for a starting pulsation and a number of decades, and repeats both questions until the
 * resulting range can be computed and shown. Answers go straight into the model, and the upper
 * limit is derived from them. A cheap check on poles and degree runs first; only if it passes is
 * the whole response computed to see whether its values can be displayed. The screen is shared by
 * rows: corner pulsations from row 20, questions on rows 24 and 25, and a refusal that covers
 * both.
 */
#include "frequency/frequency_range.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "frequency/frequency_response.h"
#include "model/derive.h"
#include "numeric/portable_math.h"
#include "screens/convert.h"
#include "screens/text_lines.h"

namespace talpore {
namespace {

constexpr int kMaxDecades = 6;
// An absolute bound on the real part, in the same unit as the poles: a pole closer than this to
// the imaginary axis counts as lying on it.
constexpr Real kImaginaryAxisTolerance = 1E-6;

void ShowCornerPulsations(Console& console, const Texts& texts, const CornerPulsations& corners) {
  console.SetWindow(1, 20, 80, 23);
  console.SetBackground(5);
  console.ClearWindow();
  console.WriteText(texts(TextId::SmallestCorner));
  console.WriteReal(corners.smallest, 10);
  console.WriteText(" [rad/s]");
  console.NewLine();
  console.WriteText(texts(TextId::LargestCorner));
  console.WriteReal(corners.largest, 10);
  console.WriteText(" [rad/s]");
}

// The range line of a refused magnitude goes on the free row 23, above the question.
void ShowDomainLine(Console& console, const Texts& texts, bool shown) {
  console.SetWindow(1, 23, 80, 23);
  console.ClearWindow();
  if (shown) console.WriteText(texts(TextId::EntryDomainLine));
  // Gives the window back to the question, since the caller clears and writes whatever window is
  // current.
  console.SetWindow(1, 24, 80, 25);
}

void AskMinPulsation(Console& console, const Texts& texts, SystemModel& model) {
  bool domainLineShown = false;
  for (;;) {
    console.ClearWindow();
    WriteLines(console, texts(TextId::MinPulsationPrompt));
    model.inputLine = console.ReadLine();
    const RealEntry entry = ParseRealEntry(model.inputLine);
    model.valCode = entry.value ? 0 : 1;
    // An unreadable entry is stored as 0, which also fails the test for a positive value, so the
    // question comes again.
    model.freqMinPulsation = entry.value.value_or(0);
    const bool domainLineDue =
        DomainIsTheBound(entry, model.inputLine, [](Real v) { return v > 0; });
    // Redrawn only when its state changes, so the line stays put while the same kind of entry is
    // repeated.
    if (domainLineDue != domainLineShown) {
      domainLineShown = domainLineDue;
      ShowDomainLine(console, texts, domainLineShown);
    }
    if (model.valCode == 0 && model.freqMinPulsation > 0) return;
  }
}

void AskDecades(Console& console, const Texts& texts, SystemModel& model) {
  for (;;) {
    console.ClearWindow();
    WriteLines(console, texts(TextId::DecadesPrompt));
    model.inputLine = console.ReadLine();
    const auto value = ParseInteger(model.inputLine);
    model.valCode = value ? 0 : 1;
    // The limits are tested before the cast, so a huge number cannot be cut down to a valid
    // looking int. Text, 0 or 7 just bring the question back.
    if (value && *value >= 1 && *value <= kMaxDecades) {
      model.freqDecades = static_cast<int>(*value);
      return;
    }
  }
}

void ShowRefusal(Console& console, const Texts& texts) {
  console.SetWindow(1, 20, 80, 25);
  console.ClearWindow();
  const std::string_view refusal = texts(TextId::RangeRefused);
  WriteLines(console, refusal);
  // The last line is written out to column 77, blanks included.
  console.WriteText(std::string(std::max(0, 77 - DisplayWidth(SplitLines(refusal).back())), ' '));
  console.NewLine();
  console.NewLine();
  console.WriteText(texts(TextId::PressEnterEllipsis));
  // The text typed is dropped; the call only holds the refusal on screen until Enter.
  console.ReadLine();
}

}  // namespace

namespace {

// Scans poles, then zeros, in arrays used from index 1. Poles at 2 and 50 with a zero at 0.5 give
// 0.5 and 50.
CornerPulsations CornersOf(const std::array<Real, 11>& zeroPulsation,
                           const std::array<Real, 11>& polePulsation, int numDegree,
                           int denDegree) {
  // Starting from a real entry and not from 0 matters: an initial 0 would remain the smallest
  // whatever the roots are.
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

// Example: 0.5 over 3 decades gives 500; zero decades return the minimum itself.
Real RangeMaxPulsation(Real minPulsation, int decades) {
  Real maxPulsation = minPulsation;
  for (int k = 0; k < decades; ++k) maxPulsation *= 10;
  return maxPulsation;
}

// The pole test comes first, so a range that fails both reports the pole. The width test compares
// logarithms and never forms the power itself: a denominator of degree 4 is refused above 10^4.
// Degree 0 skips that test, which would otherwise divide by zero.
RangeRefusal CheckFrequencyRange(const RootSet& poles, int denDegree, Real minPulsation,
                                 Real maxPulsation) {
  for (int i = 1; i <= denDegree; ++i) {
    const Real height = std::fabs(poles.im[i]);
    // Poles at the origin have no imaginary part and are let through. Poles at +5j and -5j refuse
    // a range from 1 to 100 but not one from 0.1 to 1; both ends of the range count as inside.
    if (std::fabs(poles.re[i]) < kImaginaryAxisTolerance && poles.im[i] != 0 &&
        minPulsation <= height && height <= maxPulsation) {
      return RangeRefusal::kImaginaryPole;
    }
  }
  // wmax^m > 10^16: the powers of the denominator would grow too large.
  if (denDegree >= 1 && portable::Log(maxPulsation) > 16 * portable::Log(10.0) / denDegree)
    return RangeRefusal::kTooWide;
  return RangeRefusal::kNone;
}

bool IsRangeRefused(const RootSet& poles, int denDegree, Real minPulsation, Real maxPulsation) {
  return CheckFrequencyRange(poles, denDegree, minPulsation, maxPulsation) != RangeRefusal::kNone;
}

bool IsRangeRepresentable(const TransferFunction& working, const FrequencyRange& range) {
  // Computes the response over the full grid into a local result, so the model is left untouched.
  const FrequencyResponse r = ComputeFrequencyResponse(working, range);
  return IsResponseRepresentable(r.magnitudeDb, r.phase, r.grid.pointCount);
}

void ChooseFrequencyRange(Session& session) {
  Console& console = session.console;
  SystemModel& model = session.model;
  const CornerPulsations corners = FindCornerPulsations(model);
  for (;;) {
    // Drawn again in each round because a refusal clears rows 20 to 25, these lines included.
    ShowCornerPulsations(console, session.texts, corners);
    console.SetWindow(1, 24, 80, 25);
    console.SetBackground(5);
    AskMinPulsation(console, session.texts, model);
    AskDecades(console, session.texts, model);
    model.freqMaxPulsation = RangeMaxPulsation(model.freqMinPulsation, model.freqDecades);
    // The order of the two tests matters: the second evaluates the function over the range and is
    // reached only when no pole on the axis and no excessive power stands in the way.
    if (!IsRangeRefused(model.poles, model.denDegree, model.freqMinPulsation,
                        model.freqMaxPulsation) &&
        IsRangeRepresentable(WorkingFunction(model),
                             FrequencyRange{model.freqMinPulsation, model.freqDecades})) {
      break;
    }
    ShowRefusal(console, session.texts);
  }
  // Clears while the window is still the two question rows; after the next line it would wipe the
  // whole screen.
  console.ClearWindow();
  console.SetWindow(1, 1, 80, 25);
  console.MoveCursor(1, 25);
  console.WriteText(session.texts(TextId::PleaseWait));
}

}  // namespace talpore
