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

constexpr std::array<std::string_view, 3> kMenuLines = {
    "1 - diagrammi di Bode, di Nyquist e di Nichols.",
    "2 - valori della risposta in frequenza.",
    "0 - ritorno al menu precedente.",
};

}  // namespace

void ChooseFrequencyView(Session& session) {
  session.model.freqChoice = ChooseFromMenu(session.console, 20, kMenuLines, 0, 2);
}

void RunFrequencyResponse(Session& session) {
  SystemModel& model = session.model;
  for (;;) {
    ShowTitleBar(session.console, model.analysisTitle);
    ShowZerosPolesReport(session.console, model);
    ChooseFrequencyView(session);
    if (model.freqChoice == 0) return;
    ChooseFrequencyRange(session);
    BuildFrequencyGrid(model);
    ComputeFrequencyResponse(model);
    if (model.freqChoice == 1) {
      DrawFrequencyCharts(session);
    } else {
      ShowFrequencyTable(session.console, model);
    }
  }
}

}  // namespace talpore
