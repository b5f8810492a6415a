/*
 * Repeats report, sub-menu, range dialogue and display until the user chooses 0. The steps pass
 * their results on through the session's model: the sub-menu leaves its choice there, and the grid
 * has to be built before the response is computed.
 */
#include "frequency/frequency_menu.h"

#include <array>
#include <string_view>

#include "frequency/frequency_charts.h"
#include "frequency/frequency_range.h"
#include "frequency/frequency_response.h"
#include "frequency/frequency_table.h"
#include "screens/menu.h"
#include "report/zeros_poles_report.h"
#include "screens/title_bar.h"

namespace talpore {
namespace {

}  // namespace

void ChooseFrequencyView(Session& session) {
  const Texts& t = session.texts;
  const std::array<std::string_view, 3> lines = {
      t(TextId::FrequencyMenuCharts), t(TextId::FrequencyMenuTable), t(TextId::MenuBack)};
  session.model.freqChoice = ChooseFromMenu(session.console, t, 20, lines, 0, 2);
}

void RunFrequencyResponse(Session& session) {
  SystemModel& model = session.model;
  for (;;) {
    ShowTitleBar(session.console, model.analysisTitle);
    ShowZerosPolesReport(session.console, model, session.texts);
    ChooseFrequencyView(session);
    // Going back skips the range dialogue, so the range fields keep the values of the previous
    // round.
    if (model.freqChoice == 0) return;
    ChooseFrequencyRange(session);
    BuildFrequencyGrid(model);
    ComputeFrequencyResponse(model);
    if (model.freqChoice == 1) {
      DrawFrequencyCharts(session);
    } else {
      ShowFrequencyTable(session.console, model, session.texts);
    }
  }
}

}  // namespace talpore
