// Pages 1-6 hold samples 0-359; page 7 holds 360-399 and sample 400 alone at the top
// of the third pair.
#include "time/step_table.h"

#include "screens/table_question.h"
#include "screens/title_bar.h"

namespace talpore {

namespace {

constexpr int kPages = 7;
constexpr int kRowsPerColumn = 20;
constexpr int kLastSample = kSampleCount - 1;

void WriteSample(Console& c, const SystemModel& model, int column, int row, int index) {
  c.MoveCursor(column, row);
  c.WriteReal(model.sampleTimes[index], 10);
  c.MoveCursor(column + 14, row);
  c.WriteReal(model.sampleOutputs[index], 10);
}

void ShowPage(Console& c, const Texts& texts, const SystemModel& model, int page) {
  c.SetWindow(1, 2, 80, 24);
  c.SetBackground(1);
  c.ClearWindow();
  for (int column : {1, 29, 57}) {
    c.MoveCursor(column, 1);
    c.WriteText(texts(TextId::StepTableTime));
    c.MoveCursor(column + 14, 1);
    c.WriteText(texts(TextId::StepTableOutput));
  }
  // page counts from 0, so the last one, page 6, starts at 360 and fills its first two column
  // pairs with 360-379 and 380-399.
  const int first = 60 * page;
  for (int r = 0; r < kRowsPerColumn; ++r) {
    WriteSample(c, model, 1, r + 3, first + r);
    WriteSample(c, model, 29, r + 3, first + 20 + r);
    // On the last page this index would run from 400 to 419, past kLastSample, so the third pair
    // is skipped here and sample 400 is written after the loop.
    if (page < kPages - 1) WriteSample(c, model, 57, r + 3, first + 40 + r);
  }
  if (page == kPages - 1) WriteSample(c, model, 57, 3, kLastSample);
}

}  // namespace

void ShowStepTable(Console& console, SystemModel& model, const Texts& texts) {
  ShowTitleBar(console, texts(TextId::StepTableTitle));
  int page = 0;
  for (;;) {
    ShowPage(console, texts, model, page);
    // page goes up before the test, so after the seventh page it equals kPages and the loop ends
    // whatever the answer; on earlier pages it takes an N or n.
    ++page;
    model.answerChar = AskMoreValues(console, texts);
    if (Console::UpperCase(model.answerChar) == 'N' || page == kPages) break;
  }
}

}  // namespace talpore
