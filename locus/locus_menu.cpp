/*
 * Runs the root-locus dialogue: it finds the open-loop poles, shows the report, then repeats menu,
 * sweep, chart and report until the menu returns kind 0. The steps pass their results through the
 * session's model, so their order matters: the menu sets the kind and largest gain, from which the
 * sweep's step, sign and caption are derived before the chart reads them.
 */
#include "locus/locus_menu.h"

#include <array>
#include <string>
#include <string_view>

#include "locus/locus_chart.h"
#include "locus/locus_sweep.h"
#include "model/derive.h"
#include "report/zeros_poles_report.h"
#include "screens/convert.h"
#include "screens/menu.h"
#include "screens/title_bar.h"
#include "numeric/condition.h"
#include "numeric/roots.h"
#include "platform/format.h"

namespace talpore {
namespace {

constexpr Real kLargestGain = 1000;

}  // namespace

void ShowLocusMenu(Session& session) {
  Console& console = session.console;
  SystemModel& model = session.model;
  const Texts& t = session.texts;
  const std::array<std::string_view, 3> lines = {t(TextId::LocusMenuDirect),
                                                 t(TextId::LocusMenuInverse), t(TextId::MenuBack)};
  const std::string_view gainPrompt = t(TextId::LocusGainPrompt);
  console.SetWindow(1, 20, 80, 25);
  console.SetBackground(5);
  model.locusKind = AskMenuChoice(console, t, lines, 6, 0, 2);
  // Going back leaves the previous largest gain untouched; the caller recognises this exit by the
  // kind 0.
  if (model.locusKind == 0) return;
  bool domainLine = false;
  for (;;) {
    DrawMenu(console, lines, 6, gainPrompt);
    if (domainLine) {
      // The allowed range on the free row above the question.
      console.MoveCursor(1, 5);
      console.WriteText(t(TextId::EntryDomainLine));
      // The question is written again so that the typing cursor ends up behind it and not behind
      // the range line.
      console.MoveCursor(1, 6);
      console.WriteText(gainPrompt);
    }
    const std::string line = console.ReadLine();
    const RealEntry gain = ParseRealEntry(line);
    // The range is (0, 1000]: 0 is refused, 1000 is accepted, and NaN fails the first comparison.
    const auto accepts = [](Real v) { return v > 0 && v <= kLargestGain; };
    domainLine = DomainIsTheBound(gain, line, accepts);
    if (gain.value && accepts(*gain.value)) {
      model.locusMaxGain = *gain.value;
      break;
    }
  }
  // Replaces the question while the sweep is computed, before the chart opens.
  DrawMenu(console, lines, 6, t(TextId::PleaseWait));
}

namespace {

// The open loop again and its poles, as found; returns how many there are.
int FindOpenLoopPoles(Session& session) {
  SystemModel& model = session.model;
  DeriveOpenLoop(model);
  return FindRoots(model.denDegree, model.den, model.poles, session.random);
}

void ShowReportScreen(Session& session) {
  ShowTitleBar(session.console, session.model.analysisTitle);
  ShowZerosPolesReport(session.console, session.model, session.texts);
}

void SweepAndShow(Session& session) {
  SystemModel& model = session.model;
  // A largest gain of 150 over the 300 steps gives 0.5 a step. The gain step stays positive; the
  // sign alone tells the inverse locus from the direct one.
  model.locusGainStep = model.locusMaxGain / kLocusSteps;
  model.locusSign = model.locusKind == 1 ? 1 : -1;
  model.locusGainText = FormatScientific(model.locusMaxGain, 4);
  // The chart's picture refers to this string, so it must be set before ShowLocusChart.
  model.locusLabel = LocusCaption(model.locusKind, model.locusMaxGain, session.texts);
  SweepLocus(EnteredFunction(model), model.locusGainStep, model.locusSign, session.random, model.locusRe,
             model.locusIm, model.locusRootCount);
  ShowLocusChart(session);
}

}  // namespace

void RunRootLocus(Session& session) {
  SystemModel& model = session.model;
  model.analysisTitle = session.texts(TextId::LocusTitle);
  // Row 0 takes the poles as found, before conditioning.
  const int count = FindOpenLoopPoles(session);
  StoreLocusRow(0, model.poles, count, model.locusRe, model.locusIm, model.locusRootCount);
  // Changes model.poles in place, so it must come after row 0 is stored and before the first
  // report.
  ConditionPoles(model.poles, model.denDegree);
  ShowReportScreen(session);
  for (;;) {
    ShowLocusMenu(session);
    if (model.locusKind == 0) break;
    SweepAndShow(session);
    // After a chart the report shows the poles unconditioned, as the finder gives them.
    FindOpenLoopPoles(session);
    ShowReportScreen(session);
  }
}

}  // namespace talpore
