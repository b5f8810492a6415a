/*
 * Runs the main menu until the user quits: a choice enters a function or starts an analysis, and
 * analyses are refused until a function has been entered. The state passed between the steps lives
 * in the Session's model. The frequency branches first derive the open or closed loop there and
 * then find its poles, in that order. The coefficients as entered are kept apart from the working
 * ones, so that the screen can show them again after an analysis.
 */
#include "shell/main_loop.h"

#include <array>
#include <string_view>

#include "entry/transfer_function_entry.h"
#include "frequency/frequency_menu.h"
#include "locus/locus_menu.h"
#include "model/derive.h"
#include "numeric/condition.h"
#include "numeric/roots.h"
#include "screens/menu.h"
#include "screens/message_box.h"
#include "shell/intro.h"
#include "time/time_menu.h"

namespace talpore {
namespace {

void ShowMainMenu(Session& session) {
  const Texts& t = session.texts;
  const std::array<std::string_view, 7> lines = {
      t(TextId::MainMenuEnter),
      t(TextId::MainMenuOpenFrequency),
      t(TextId::MainMenuClosedFrequency),
      t(TextId::MainMenuOpenTime),
      t(TextId::MainMenuClosedTime),
      t(TextId::MainMenuLocus),
      t(TextId::MainMenuQuit),
  };
  // Seven lines fill rows 18 to 24, leaving row 25 for the prompt.
  session.model.menuChoice = ChooseFromMenu(session.console, t, 18, lines, 0, 6);
}

// Solves whatever denominator is in model.den now, so the open or closed loop must be derived
// first.
void FindWorkingPoles(Session& session) {
  SystemModel& model = session.model;
  FindRoots(model.denDegree, model.den, model.poles, session.random);
}

void EnterFunction(Session& session) {
  SystemModel& model = session.model;
  model.tfEntered = true;
  EnterTransferFunction(session);
  // Saved before an analysis can rework num and den; RunAnalysis displays the entered coefficients
  // when it ends.
  SaveEnteredFunction(model);
  ShowBanner(session.console, session.texts);
  ShowTransferFunction(session.console, session.texts, model.numDegree, model.denDegree, model.num,
                       model.den, model.feedbackGain);
  // The zeros are found here, once per entry; the frequency branches below find only the poles
  // anew.
  FindRoots(model.numDegree, model.num, model.zeros, session.random);
}

// Returns false (after telling the user) when the closed loop is improper: n = m and
// D[0] + H*N[0] = 0 make G/(1+G*H) improper, so its analyses are refused.
bool ClosedLoopIsProper(Session& session) {
  // With N = -s, D = s + 1 and H = 1 the leading sum is 1 - 1 = 0, so that closed loop is refused.
  if (!IsDegenerateClosedLoop(session.model, session.model.feedbackGain)) return true;
  ShowMessageBox(session.console, session.texts, session.texts(TextId::ImproperClosedLoop));
  return false;
}

void RunAnalysis(Session& session, int choice) {
  SystemModel& model = session.model;
  switch (choice) {
    case 2:
      model.analysisTitle = session.texts(TextId::TitleOpenLoopFrequency);
      DeriveOpenLoop(model);
      FindWorkingPoles(session);
      RunFrequencyResponse(session);
      break;
    case 3:
      // Checked first, so a refusal derives nothing; the redraw after the switch still runs.
      if (!ClosedLoopIsProper(session)) break;
      model.analysisTitle = session.texts(TextId::TitleClosedLoopFrequency);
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
  ShowBanner(session.console, session.texts);
  ShowTransferFunction(session.console, session.texts, model.numDegree, model.denDegree,
                       model.numEntered, model.denEntered, model.feedbackGain);
}

}  // namespace

int RunMainLoop(Session& session) {
  Console& console = session.console;
  SystemModel& model = session.model;
  console.SetTextColor(14);
  model.tfEntered = false;
  ShowBanner(console, session.texts);
  ShowIntro(console, session.texts);
  for (;;) {
    ShowMainMenu(session);
    const int choice = model.menuChoice;
    if (choice == 0) break;
    if (choice == 1) {
      EnterFunction(session);
    } else if (model.tfEntered) {
      RunAnalysis(session, choice);
    } else {
      ShowMessageBox(console, session.texts, session.texts(TextId::MissingFunction));
      // The box and its shadow covered rows 7 to 16 of the introduction.
      ShowIntro(console, session.texts);
    }
  }
  console.SetWindow(1, 1, 80, 25);
  console.SetBackground(0);
  console.SetTextColor(15);
  console.ClearWindow();
  return 0;
}

}  // namespace talpore
