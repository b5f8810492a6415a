#include "shell/main_loop.h"

#include <array>
#include <string_view>

#include "frequency/frequency_menu.h"
#include "locus/locus_menu.h"
#include "model/derive.h"
#include "screens/menu.h"
#include "screens/message_box.h"
#include "entry/transfer_function_entry.h"
#include "numeric/condition.h"
#include "numeric/roots.h"
#include "shell/intro.h"
#include "time/time_menu.h"

namespace talpore {
namespace {

constexpr std::array<std::string_view, 7> kMenuLines = {
    "1 - introduzione della funzione di trasferimento.",
    "2 - risposta in frequenza ad anello aperto [G∙H].",
    "3 - risposta in frequenza con anello chiuso in retroazione [G/(1+G∙H)].",
    "4 - risposta nel tempo ad anello aperto. ",
    "5 - risposta nel tempo con anello chiuso in retroazione.",
    "6 - luogo delle radici diretto ed inverso.",
    "0 - fine elaborazione, ritorno al DOS.",
};

constexpr std::string_view kMissingFunction = "    MANCA LA FUNZIONE DI TRASFERIMENTO !";
// n = m and D[0] + H*N[0] = 0: G/(1+G*H) is improper, so its analyses are refused.
constexpr std::string_view kImproperClosedLoop = "  ANELLO CHIUSO IMPROPRIO: CAMBIA H O G(s) !";

void ShowMainMenu(Session& session) {
  session.model.menuChoice = ChooseFromMenu(session.console, 18, kMenuLines, 0, 6);
}

void FindWorkingPoles(Session& session) {
  SystemModel& model = session.model;
  FindRoots(model.denDegree, model.den, model.poles, session.random);
}

void EnterFunction(Session& session) {
  SystemModel& model = session.model;
  model.tfEntered = true;
  EnterTransferFunction(session);
  SaveEnteredFunction(model);
  ShowBanner(session.console);
  ShowTransferFunction(session.console, model.numDegree, model.denDegree, model.num, model.den,
                       model.feedbackGain);
  FindRoots(model.numDegree, model.num, model.zeros, session.random);
}

// Returns false (after telling the user) when the closed loop is improper.
bool ClosedLoopIsProper(Session& session) {
  if (!IsDegenerateClosedLoop(session.model, session.model.feedbackGain)) return true;
  ShowMessageBox(session.console, kImproperClosedLoop);
  return false;
}

void RunAnalysis(Session& session, int choice) {
  SystemModel& model = session.model;
  switch (choice) {
    case 2:
      model.analysisTitle = "                   RISPOSTA IN FREQUENZA AD ANELLO APERTO";
      DeriveOpenLoop(model);
      FindWorkingPoles(session);
      RunFrequencyResponse(session);
      break;
    case 3:
      if (!ClosedLoopIsProper(session)) break;
      model.analysisTitle =
          "             RISPOSTA IN FREQUENZA CON RETROAZIONE PROPORZIONALE";
      RestoreNumerator(model);
      DeriveClosedLoop(model, model.feedbackGain);
      FindWorkingPoles(session);
      ConditionPoles(model.poles, model.denDegree);
      RunFrequencyResponse(session);
      break;
    case 4:
      RunTimeResponse(session, false);
      break;
    case 5:
      if (!ClosedLoopIsProper(session)) break;
      RunTimeResponse(session, true);
      break;
    case 6:
      RunRootLocus(session);
      break;
  }
  ShowBanner(session.console);
  ShowTransferFunction(session.console, model.numDegree, model.denDegree, model.numEntered,
                       model.denEntered, model.feedbackGain);
}

}  // namespace

int RunMainLoop(Session& session) {
  Console& console = session.console;
  SystemModel& model = session.model;
  console.SetTextColor(14);
  model.tfEntered = false;
  ShowBanner(console);
  ShowIntro(console);
  for (;;) {
    ShowMainMenu(session);
    const int choice = model.menuChoice;
    if (choice == 0) break;
    if (choice == 1) {
      EnterFunction(session);
    } else if (model.tfEntered) {
      RunAnalysis(session, choice);
    } else {
      ShowMessageBox(console, kMissingFunction);
      ShowIntro(console);
    }
  }
  console.SetWindow(1, 1, 80, 25);
  console.SetBackground(0);
  console.SetTextColor(15);
  console.ClearWindow();
  return 0;
}

}  // namespace talpore
