// The main loop in-process: what the screen holds when the program ends.
#include <gtest/gtest.h>

#include "screens/session.h"
#include "shell/main_loop.h"

namespace talpore {
namespace {

// Stands in for a real display: ShowAndWait returns at once, so a chart could neither open a
// window nor block the test.
class NoChartDisplay final : public ChartDisplay {
 public:
  void ShowAndWait(const Framebuffer&, Console&) override {}
};

TEST(ExitScreen, ZeroAtTheFirstPromptLeavesAClearedWhiteOnBlackScreen) {
  ScriptedKeys keys("0\n");
  Console console(keys);
  NoChartDisplay display;
  Graphics graphics(display, console);
  SystemModel model;
  FixedSeedRandom random(1);
  Session session{model, console, graphics, random};
  EXPECT_EQ(RunMainLoop(session), 0);
  EXPECT_EQ(console.TextColor(), 15);
  EXPECT_EQ(console.Background(), 0);
  // Grid coordinates are 1-based, column first, hence the inclusive upper bounds.
  for (int y = 1; y <= ScreenGrid::kRows; ++y) {
    for (int x = 1; x <= ScreenGrid::kColumns; ++x) {
      const Cell cell = console.grid().at(x, y);
      // ASSERT ends the test at the first wrong cell instead of reporting each one; the cell's
      // text colour is left unchecked, since a space shows only its background.
      ASSERT_EQ(cell.ch, U' ') << x << "," << y;
      ASSERT_EQ(cell.bg, 0) << x << "," << y;
    }
  }
}

}  // namespace
}  // namespace talpore
