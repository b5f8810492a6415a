// The time-response loop: sub-menu, input choice, duration, and the three actions.
#include "time/time_menu.h"

#include <array>
#include <cmath>
#include <span>
#include <string>
#include <string_view>

#include "screens/convert.h"
#include "model/derive.h"
#include "screens/menu.h"
#include "screens/message_box.h"
#include "report/zeros_poles_report.h"
#include "screens/title_bar.h"
#include "numeric/condition.h"
#include "numeric/roots.h"
#include "time/evaluation.h"
#include "time/oscillogram.h"
#include "time/output_transform.h"
#include "time/partial_fractions_screen.h"
#include "time/residues.h"

namespace talpore {

namespace {

// Asks until the typed line is one of first..last, in the sub-menu window.
int AskChoice(Console& console, const Texts& texts, std::span<const std::string_view> lines,
              int first, int last) {
  console.SetWindow(1, 20, 80, 25);
  console.SetBackground(5);
  return AskMenuChoice(console, texts, lines, 6, first, last);
}

void ShowTimeMenu(Console& console, const Texts& t, SystemModel& model) {
  const std::array<std::string_view, 4> lines = {
      t(TextId::TimeMenuInput), t(TextId::TimeMenuResidues), t(TextId::TimeMenuOscillogram),
      t(TextId::MenuBack)};
  model.timeMenuChoice = ChooseFromMenu(console, t, 20, lines, 0, 3);
}

// Writes the question at the cursor, with the allowed range on the window's row
// `domainRow` when the last answer was a number outside the entry domain that the
// question would otherwise take, and reads a positive number of that domain; 0 when the
// line is refused.
double AskPositive(Console& console, const Texts& texts, TextId prompt, int domainRow,
                   bool& outOfDomain) {
  console.WriteText(texts(prompt));
  if (outOfDomain) {
    // The question is already written, so the cursor goes back behind it after the range line;
    // otherwise the answer would be typed on domainRow.
    const int x = console.CursorX(), y = console.CursorY();
    console.MoveCursor(1, domainRow);
    console.WriteText(texts(TextId::EntryDomainLine));
    console.MoveCursor(x, y);
  }
  const std::string line = console.ReadLine();
  const RealEntry entry = ParseRealEntry(line);
  // A refused line counts as 0.0, the same as a typed zero, so callers need one test, value > 0,
  // to decide whether to ask again.
  const double value = entry.value.value_or(0.0);
  if (value > 0.0) {
    if (outOfDomain) {
      const int x = console.CursorX(), y = console.CursorY();
      console.MoveCursor(1, domainRow);
      console.DeleteLine();
      console.MoveCursor(x, y);
    }
  } else {
    console.EraseEcho();
  }
  // Set last because the code above still needs the verdict on the previous answer. The caller
  // keeps the flag between calls, and the next question shows or omits the range by it.
  outOfDomain = DomainIsTheBound(entry, line, [](double v) { return v > 0.0; });
  return value;
}

void ChooseInput(Console& console, const Texts& t, SystemModel& model) {
  const std::array<std::string_view, 3> inputs = {t(TextId::InputImpulse), t(TextId::InputStep),
                                                  t(TextId::InputSine)};
  // The answer is stored as the input kind itself, so the list must stay in the order impulse 1,
  // step 2, sine 3.
  model.inputKind = AskChoice(console, t, inputs, 1, 3);
  if (model.inputKind == 3) {
    bool outOfDomain = false;
    // The negated test at the end also asks again for a NaN, which a plain <= 0 would let through.
    do {
      console.ClearWindow();
      console.MoveCursor(1, 2);
      model.sineAmplitude = AskPositive(console, t, TextId::SineAmplitudePrompt, 3, outOfDomain);
    } while (!(model.sineAmplitude > 0.0));
    do {
      // Only these rows are redrawn: the amplitude stays in view.
      console.MoveCursor(1, 5);
      // AskPositive puts the range on row 5 and the question on row 4, so both are removed before
      // asking again.
      console.DeleteLine();
      console.MoveCursor(1, 4);
      console.DeleteLine();
      model.sinePulsation = AskPositive(console, t, TextId::SinePulsationPrompt, 5, outOfDomain);
    } while (!(model.sinePulsation > 0.0));
  }
  model.stepAmplitude = 1.0;
}

double AskDuration(Console& console, const Texts& texts) {
  console.SetWindow(1, 24, 80, 25);
  console.SetBackground(5);
  double duration = 0.0;
  bool outOfDomain = false;
  do {
    console.ClearWindow();
    console.MoveCursor(1, 2);
    duration = AskPositive(console, texts, TextId::DurationPrompt, 1, outOfDomain);
  } while (!(duration > 0.0));
  console.ClearWindow();
  console.MoveCursor(1, 2);
  // The wait text stays up after the return, while ShowResponse fills the samples from this
  // duration.
  console.WriteText(texts(TextId::PleaseWait));
  return duration;
}

// Leaves the poles of the chosen loop in the model for the steps that follow. The denominator is
// derived first because FindRoots works on it, and ConditionPoles then takes the roots found.
void BuildWorkingFunction(Session& session, bool closedLoop) {
  SystemModel& model = session.model;
  if (closedLoop) {
    RestoreNumerator(model);
    DeriveClosedLoop(model, model.feedbackGain);
  } else {
    DeriveOpenLoop(model);
  }
  FindRoots(model.denDegree, model.den, model.poles, session.random);
  ConditionPoles(model.poles, model.denDegree);
}

void ShowResponse(Session& session, bool closedLoop) {
  SystemModel& model = session.model;
  const Texts& t = session.texts;
  // Tested before the duration is asked, so nobody types one for residues that cannot give a
  // curve.
  if (!model.residuesValid) {
    ShowMessageBox(session.console, t, t(TextId::ResiduesFailed));
    return;
  }
  FillSamples(model, AskDuration(session.console, t));
  // Terms that overflow (huge residues times t^q) leave no value to plot or tabulate.
  for (int i = 0; i < model.sampleCount; ++i) {
    // One infinite or NaN sample is enough to refuse the whole curve.
    if (!std::isfinite(model.sampleOutputs[i])) {
      ShowMessageBox(session.console, t, t(TextId::SamplesUnrepresentable));
      return;
    }
  }
  model.oscTitle = t(closedLoop ? TextId::OscTitleClosedLoop : TextId::OscTitleOpenLoop);
  model.oscAxisLabel = t(TextId::OscTimeAxis);
  model.oscLegend = t(TextId::OscLegend);
  ShowOscillogram(session, model.sampleTimes, model.sampleOutputs, model.sampleCount,
                  model.oscTitle, model.oscAxisLabel, model.oscLegend);
}

}  // namespace

// Each round rebuilds the working function and redraws the report before the sub-menu. inputChosen
// links the rounds: cleared on entry and set by choice 1, it opens choices 2 and 3 until the
// method returns, so an input from an earlier call does not count.
void RunTimeResponse(Session& session, bool closedLoop) {
  SystemModel& model = session.model;
  Console& console = session.console;
  const Texts& t = session.texts;
  model.inputChosen = false;
  do {
    model.analysisTitle = t(closedLoop ? TextId::TimeTitleClosedLoop : TextId::TimeTitleOpenLoop);
    BuildWorkingFunction(session, closedLoop);
    ShowTitleBar(console, model.analysisTitle);
    ShowZerosPolesReport(console, model, t);
    ShowTimeMenu(console, t, model);
    const int choice = model.timeMenuChoice;
    if (choice == 1) {
      ChooseInput(console, t, model);
      console.CursorOff();
      // Must follow ChooseInput, which sets the input kind and amplitudes, and come before the
      // residues, the same order as in ExpandOutputTransform.
      CaptureOutputTransform(model);
      ComputeResidues(model);
      console.CursorOn();
      model.inputChosen = true;
    } else if (choice == 2 && model.inputChosen) {
      ShowPartialFractions(console, t, model);
    } else if (choice == 3 && model.inputChosen) {
      ShowResponse(session, closedLoop);
    } else if (choice != 0) {
      // Reached by choices 2 and 3 before an input was chosen; 0 passes by without a message and
      // ends the loop.
      ShowMessageBox(console, t, t(TextId::MissingInput));
    }
  } while (model.timeMenuChoice != 0);
}

}  // namespace talpore
