#include "frequency/frequency_menu.h"

#include <string_view>

#include "frequency/frequency_charts.h"
#include "frequency/frequency_range.h"
#include "frequency/frequency_response.h"
#include "frequency/frequency_table.h"
#include "model/convert.h"
#include "model/screens.h"

namespace talpore {
namespace {

void DrawFrequencyMenu(Console& console) {
  console.ClearWindow();
  console.WriteText("1 - diagrammi di Bode, di Nyquist e di Nichols.");
  console.NewLine();
  console.WriteText("2 - valori della risposta in frequenza.");
  console.NewLine();
  console.WriteText("0 - ritorno al menu precedente.");
  console.MoveCursor(1, 6);
  console.WriteText("Comunica la tua scelta : ");
}

}  // namespace

void ChooseFrequencyView(Session& session) {
  Console& console = session.console;
  console.SetWindow(1, 20, 80, 25);
  console.SetBackground(5);
  for (;;) {
    DrawFrequencyMenu(console);
    const auto choice = ParseInteger(console.ReadLine());
    if (choice && *choice >= 0 && *choice <= 2) {
      session.model.freqChoice = static_cast<int>(*choice);
      break;
    }
  }
  DrawFrequencyMenu(console);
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
