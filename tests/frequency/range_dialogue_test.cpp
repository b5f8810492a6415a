// The range dialogue on an in-memory console: what it leaves behind once a range passes.
#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "frequency/frequency_range.h"
#include "platform/recorder.h"

namespace talpore {
namespace {

class DiscardedChart final : public ChartDisplay {
 public:
  void ShowAndWait(const Framebuffer&, Console&) override {}
};

TEST(RangeDialogue, AcceptedRangeLeavesTheWaitLineAndTheWholeScreen) {
  SystemModel model;
  model.num[0] = 1;
  model.denDegree = 1;
  model.den[0] = model.den[1] = 1;
  model.poles.re[1] = -1;
  model.polePulsation[1] = 1;
  ScriptedKeys keys("5\n3\n");
  Console console(keys);
  DiscardedChart display;
  Graphics graphics(display, console);
  FixedSeedRandom random(1);
  Session session{model, console, graphics, random};
  ChooseFrequencyRange(session);
  EXPECT_EQ(model.freqMinPulsation, 5);
  EXPECT_EQ(model.freqDecades, 3);
  EXPECT_DOUBLE_EQ(model.freqMaxPulsation, 5000);
  std::vector<std::string> rows;
  std::istringstream text(SnapshotText(console.grid()));
  for (std::string line; std::getline(text, line);) rows.push_back(line);
  ASSERT_EQ(rows.size(), 25u);
  EXPECT_EQ(rows[24], "attendi prego ..." + std::string(63, ' '));
  // The input rows were cleared; the corner lines stay above them.
  EXPECT_EQ(rows[23], std::string(80, ' '));
  EXPECT_EQ(rows[19].substr(0, 47), "La pulsazione di angolo di valore minimo è  : ");
  // The window is the whole screen again: row 1, column 1 is reachable.
  console.MoveCursor(1, 1);
  EXPECT_EQ(console.CursorX(), 1);
  EXPECT_EQ(console.CursorY(), 1);
}

}  // namespace
}  // namespace talpore
