/*
 * Shows the model's frequency response as pages of two side-by-side groups of 20 points. After
 * each page AskMoreValues gets an answer, which is stored in the model and, with the point count,
 * decides whether the loop goes on.
 */
#include "frequency/frequency_table.h"

#include <numbers>

#include "screens/table_question.h"
#include "screens/title_bar.h"

namespace talpore {
namespace {

constexpr int kRightGroupColumn = 43;

void WriteTablePoint(Console& console, const SystemModel& model, int i) {
  console.WriteReal(model.freqPulsation[i], 10);
  console.WriteText("   ");
  console.WriteReal(model.freqMagnitudeDb[i], 10);
  console.WriteText("   ");
  console.WriteReal((180 * model.freqPhase[i]) / std::numbers::pi, 10);
}

void ShowTablePage(Console& console, const Texts& texts, const SystemModel& model, int first) {
  console.SetWindow(1, 2, 80, 24);
  console.SetBackground(1);
  console.ClearWindow();
  console.MoveCursor(1, 1);
  console.WriteText(texts(TextId::FrequencyTableHeader));
  console.MoveCursor(1, 2);
  console.WriteText(texts(TextId::FrequencyTableUnits));
  for (int i = first; i < first + kTableRowsPerGroup; ++i) {
    const int row = 3 + (i - first);
    if (i <= model.freqPointCount) {
      console.MoveCursor(1, row);
      WriteTablePoint(console, model, i);
    }
    // On the page starting at 41, row 3 holds points 41 and 61; places past the point count stay
    // blank.
    if (i + kTableRowsPerGroup <= model.freqPointCount) {
      console.MoveCursor(kRightGroupColumn, row);
      WriteTablePoint(console, model, i + kTableRowsPerGroup);
    }
  }
}

}  // namespace

// With 100 points the pages start at 1, 41 and 81: from 41 the test is 41 + 40 + 20 - 1 = 100 <=
// 100, and from 81 the sum is 140, so the table ends.
bool HasNextTablePage(int pageFirst, int pointCount, char answer) {
  // The next page needs its left group complete.
  return answer != 'N' && answer != 'n' &&
         pageFirst + kTablePointsPerPage + kTableRowsPerGroup - 1 <= pointCount;
}

void ShowFrequencyTable(Console& console, SystemModel& model, const Texts& texts) {
  ShowTitleBar(console, model.analysisTitle);
  int first = 1;
  for (;;) {
    const int pageFirst = first;
    ShowTablePage(console, texts, model, pageFirst);
    first += kTablePointsPerPage;
    model.answerChar = AskMoreValues(console, texts);
    if (!HasNextTablePage(pageFirst, model.freqPointCount, model.answerChar)) return;
  }
}

}  // namespace talpore
