// The framebuffer tells whether drawing reached beyond it: nothing for what lies wholly on
// the surface (edges included), something for every primitive that had a part cut off,
// however the rasteriser cut it.
#include <gtest/gtest.h>

#include <climits>
#include <functional>
#include <memory>
#include <string>

#include "platform/raster.h"
#include "platform/raster_text.h"

namespace talpore {
namespace {

// One row of the table: a drawing and whether any part of it should fall off the surface. The name
// only labels a failure.
struct Case {
  const char* name;
  std::function<void(Framebuffer&)> draw;
  // Compared with a count of zero or non-zero, so a row does not depend on how many pixels or
  // pieces the rasteriser reports.
  bool reachesOff;
};

TEST(OffSurface, CountsExactlyTheDrawingThatWasCut) {
  // An 8-row glyph cell starting at row 470 would end at 477, still on the surface; doubled to 16
  // rows it runs to 485, past the last row, 479.
  TextStyle big;
  big.size = 2;
  // Column 639 and row 479 are the last ones on the surface. A thickness of 3 adds a neighbour on
  // each side, so a line along row 0 also needs row -1 and counts as cut. INT_MAX - INT_MIN does
  // not fit in an int, so those rows also try end points whose plain difference would overflow.
  const Case cases[] = {
      {"corner to corner", [](Framebuffer& f) { RasterLine(f, 0, 0, 639, 479, 1, 15); }, false},
      {"along the top edge", [](Framebuffer& f) { RasterLine(f, 0, 0, 639, 0, 1, 15); }, false},
      {"along the right edge", [](Framebuffer& f) { RasterLine(f, 639, 0, 639, 479, 1, 15); },
       false},
      {"whole-surface bar", [](Framebuffer& f) { RasterBar(f, 0, 0, 639, 479, 15); }, false},
      {"text at the bottom-right",
       [](Framebuffer& f) { RasterText(f, TextStyle{}, 632, 472, U"W", 15); }, false},
      {"one pixel past the right", [](Framebuffer& f) { RasterLine(f, 600, 5, 640, 5, 1, 15); },
       true},
      {"above the top", [](Framebuffer& f) { RasterLine(f, 10, -1, 10, 20, 1, 15); }, true},
      {"thick along the top edge", [](Framebuffer& f) { RasterLine(f, 0, 0, 639, 0, 3, 15); },
       true},
      {"thick steep at the left edge", [](Framebuffer& f) { RasterLine(f, 0, 0, 5, 400, 3, 15); },
       true},
      {"slanted out at the bottom", [](Framebuffer& f) { RasterLine(f, 10, 470, 30, 490, 1, 15); },
       true},
      {"wholly off the surface", [](Framebuffer& f) { RasterLine(f, -50, -60, -10, -5, 1, 15); },
       true},
      {"far end points, cut first",
       [](Framebuffer& f) { RasterLine(f, INT_MIN, INT_MIN, INT_MAX, INT_MAX, 1, 15); }, true},
      {"far end points missing the surface",
       [](Framebuffer& f) { RasterLine(f, INT_MIN, 0, INT_MIN + 5000, INT_MIN, 1, 15); }, true},
      {"bar below the bottom", [](Framebuffer& f) { RasterBar(f, 10, 470, 20, 480, 15); }, true},
      {"bar left of the surface", [](Framebuffer& f) { RasterBar(f, -3, 10, 5, 20, 15); }, true},
      {"text past the right edge",
       [](Framebuffer& f) { RasterText(f, TextStyle{}, 635, 10, U"WW", 15); }, true},
      {"big text past the bottom",
       [big](Framebuffer& f) { RasterText(f, big, 300, 470, U"E", 15); }, true},
  };
  for (const Case& c : cases) {
    // A new frame for each row, so a count left by one drawing cannot make the next row pass.
    auto frame = std::make_unique<Framebuffer>();
    c.draw(*frame);
    EXPECT_EQ(frame->OffSurfaceCount() != 0, c.reachesOff) << c.name;
    // The rows that reached off show the reset, as their count was non-zero just before.
    frame->Clear();
    EXPECT_EQ(frame->OffSurfaceCount(), 0) << c.name << ": Clear starts a new picture";
  }
}

}  // namespace
}  // namespace talpore
