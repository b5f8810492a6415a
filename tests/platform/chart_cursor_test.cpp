// What the hosts hand a chart's cursor: keys mapped to moves, the keys of a line typed
// while a chart waits, the pins, and the nearest segment to a pixel.
#include "platform/chart_cursor.h"

#include <gtest/gtest.h>

#include "platform/console.h"
#include "platform/cursor_wait.h"

namespace talpore {
namespace {

// Writes down what it was asked to do.
class TraceCursor final : public ChartCursor {
 public:
  std::string trace;
  bool Step(int points) override { return Note("step" + std::to_string(points)); }
  bool SwitchCurve(int direction) override { return Note("curve" + std::to_string(direction)); }
  bool PointAt(int x, int y) override {
    return Note("at" + std::to_string(x) + "," + std::to_string(y));
  }
  bool Pin() override { return Note("pin"); }
  bool Command(char key) override { return key == 'm' && Note("m"); }
  std::vector<std::string> Lines() const override { return {}; }
  void DrawMarker(Framebuffer&) const override {}

 private:
  bool Note(const std::string& what) {
    trace += (trace.empty() ? "" : " ") + what;
    return true;
  }
};

TEST(ChartCursor, KeysOfALineTypedOverAChartMoveItAndTheLineIsUnchanged) {
  ScriptedKeys keys("a\x1b[C\x1b[1;2D\x1b[A\x1b[B M\x1b[Dz\n");
  Console console(keys);
  TraceCursor cursor;
  CursorKeyListener listener(cursor, ReadoutLog(""));
  // Arrows never reach the line; characters are typed as before and also seen.
  EXPECT_EQ(console.ReadLine(Snapshot::None, &listener), "a Mz");
  EXPECT_EQ(cursor.trace, "step1 step-10 curve1 curve-1 pin m step-1");
}

TEST(ChartCursor, ArrowsTypedAtAMenuAreDropped) {
  ScriptedKeys keys("1\x1b[C\x1b[1;2A2\n\x1b[Dx");
  Console console(keys);
  EXPECT_EQ(console.ReadLine(), "12");
  EXPECT_EQ(console.ReadKey(), 'x');
}

// From a cursor on point 5, a third of the way to 6, or all but at 6.
TEST(ChartCursor, ArrowsGoToTheNearestGridPointBeyondTheCursor) {
  const struct {
    double along;
    int points, point;
  } cases[] = {{0, 1, 6},  {0, -1, 4},  {0, 10, 15},        {0.3, 1, 6},      {0.3, -1, 5},
               {0.3, -10, -4}, {1 - 1e-12, 1, 7}, {1 - 1e-12, -1, 5}, {1e-12, -1, 4}};
  for (const auto& c : cases) {
    EXPECT_EQ(GridPointBeyond(5, c.along, c.points), c.point) << c.along << " " << c.points;
  }
}

TEST(ChartCursor, ThirdPinStartsAnewPair) {
  PinnedPoints<int> pins;
  pins.Pin(1);
  EXPECT_EQ(pins.first, 1);
  EXPECT_FALSE(pins.second);
  pins.Pin(2);
  EXPECT_EQ(pins.second, 2);
  pins.Pin(3);
  EXPECT_EQ(pins.first, 3);
  EXPECT_FALSE(pins.second);
}

TEST(ChartCursor, NearestSegmentAndHowFarAlong) {
  SegmentHit hit;
  hit.Consider(0, 0, 0, 10, 0, 5, 4);   // 4 away, halfway
  hit.Consider(1, 10, 0, 10, 10, 13, 8);  // 3 away, 0.8 along
  hit.Consider(2, 20, 20, 20, 20, 20, 25);  // a point: 5 away
  EXPECT_EQ(hit.segment, 1);
  EXPECT_DOUBLE_EQ(hit.along, 0.8);
  EXPECT_DOUBLE_EQ(hit.distance, 3);
  SegmentHit beyond;
  beyond.Consider(0, 0, 0, 10, 0, -3, 4);  // past the start: the end point, 5 away
  EXPECT_EQ(beyond.along, 0);
  EXPECT_DOUBLE_EQ(beyond.distance, 5);
}

}  // namespace
}  // namespace talpore
