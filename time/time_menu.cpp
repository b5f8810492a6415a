// The time-response loop: sub-menu, input choice, duration, and the three actions.
#include "time/time_menu.h"

#include <array>
#include <cmath>
#include <span>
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

constexpr std::array<std::string_view, 4> kMenuLines = {
    "1 - scelta del tipo di ingresso.",
    "2 - residui e antitrasformate.",
    "3 - oscillogramma.",
    "0 - ritorno al menu precedente.",
};
constexpr std::array<std::string_view, 3> kInputLines = {
    "1 - impulso unitario.",
    "2 - gradino unitario.",
    "3 - sinusoide di ampiezza e pulsazione desiderate.",
};
constexpr std::string_view kMissingInput = "      MANCA LA FUNZIONE DI INGRESSO   !";
constexpr std::string_view kResiduesFailed = "   IMPOSSIBILE CALCOLARE I RESIDUI !";
constexpr std::string_view kSamplesUnrepresentable = "VALORI DELLA RISPOSTA NON RAPPRESENTABILI !";

// Asks until the typed line is one of first..last, in the sub-menu window.
int AskChoice(Console& console, std::span<const std::string_view> lines, int first, int last) {
  console.SetWindow(1, 20, 80, 25);
  console.SetBackground(5);
  return AskMenuChoice(console, lines, 6, first, last);
}

void ShowTimeMenu(Console& console, SystemModel& model) {
  model.timeMenuChoice = ChooseFromMenu(console, 20, kMenuLines, 0, 3);
}

// Writes the question at the cursor, with the allowed range on the window's row
// `domainRow` when the last answer was a number outside the entry domain, and reads a
// positive number of that domain; 0 when the line is refused.
double AskPositive(Console& console, std::string_view prompt, int domainRow, bool& outOfDomain) {
  console.WriteText(prompt);
  if (outOfDomain) {
    const int x = console.CursorX(), y = console.CursorY();
    console.MoveCursor(1, domainRow);
    console.WriteText(kEntryDomainLine);
    console.MoveCursor(x, y);
  }
  const RealEntry entry = ParseRealEntry(console.ReadLine());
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
  outOfDomain = entry.outOfDomain;
  return value;
}

void ChooseInput(Console& console, SystemModel& model) {
  model.inputKind = AskChoice(console, kInputLines, 1, 3);
  if (model.inputKind == 3) {
    bool outOfDomain = false;
    do {
      console.ClearWindow();
      console.MoveCursor(1, 2);
      model.sineAmplitude =
          AskPositive(console, "Ampiezza della sinusoide, > 0           : ", 3, outOfDomain);
    } while (!(model.sineAmplitude > 0.0));
    do {
      // Only these rows are redrawn: the amplitude stays in view.
      console.MoveCursor(1, 5);
      console.DeleteLine();
      console.MoveCursor(1, 4);
      console.DeleteLine();
      model.sinePulsation =
          AskPositive(console, "Pulsazione della sinusoide [rad/s], > 0 : ", 5, outOfDomain);
    } while (!(model.sinePulsation > 0.0));
  }
  model.stepAmplitude = 1.0;
}

double AskDuration(Console& console) {
  console.SetWindow(1, 24, 80, 25);
  console.SetBackground(5);
  double duration = 0.0;
  bool outOfDomain = false;
  do {
    console.ClearWindow();
    console.MoveCursor(1, 2);
    duration = AskPositive(console, "durata risposta ( tempo in [s], >0 ) : ", 1, outOfDomain);
  } while (!(duration > 0.0));
  console.ClearWindow();
  console.MoveCursor(1, 2);
  console.WriteText("attendi prego ...");
  return duration;
}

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
  if (!model.residuesValid) {
    ShowMessageBox(session.console, kResiduesFailed);
    return;
  }
  FillSamples(model, AskDuration(session.console));
  // Terms that overflow (huge residues times t^q) leave no value to plot or tabulate.
  for (int i = 0; i < model.sampleCount; ++i) {
    if (!std::isfinite(model.sampleOutputs[i])) {
      ShowMessageBox(session.console, kSamplesUnrepresentable);
      return;
    }
  }
  model.oscTitle = closedLoop ? kClosedLoopOscTitle : kOpenLoopOscTitle;
  model.oscAxisLabel = kOscAxisLabel;
  model.oscLegend = kOscLegend;
  ShowOscillogram(session, model.sampleTimes, model.sampleOutputs, model.sampleCount,
                  model.oscTitle, model.oscAxisLabel, model.oscLegend);
}

}  // namespace

void RunTimeResponse(Session& session, bool closedLoop) {
  SystemModel& model = session.model;
  Console& console = session.console;
  model.inputChosen = false;
  do {
    model.analysisTitle = closedLoop
                              ? "               RISPOSTA NEL TEMPO CON RETROAZIONE PROPORZIONALE"
                              : "                     RISPOSTA NEL TEMPO AD ANELLO APERTO";
    BuildWorkingFunction(session, closedLoop);
    ShowTitleBar(console, model.analysisTitle);
    ShowZerosPolesReport(console, model);
    ShowTimeMenu(console, model);
    const int choice = model.timeMenuChoice;
    if (choice == 1) {
      ChooseInput(console, model);
      console.CursorOff();
      CaptureOutputTransform(model);
      ComputeResidues(model);
      console.CursorOn();
      model.inputChosen = true;
    } else if (choice == 2 && model.inputChosen) {
      ShowPartialFractions(console, model);
    } else if (choice == 3 && model.inputChosen) {
      ShowResponse(session, closedLoop);
    } else if (choice != 0) {
      ShowMessageBox(console, kMissingInput);
    }
  } while (model.timeMenuChoice != 0);
}

}  // namespace talpore
