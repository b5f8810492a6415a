// The recorded snapshot files: their exact layout and their numbering.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "platform/recorder.h"
#include "tests/support/temp_folder.h"

namespace talpore {
namespace {

TEST(Snapshot, TextIs25RowsOf80CharactersWithTrailingBlanksKept) {
  ScreenGrid grid;
  grid.set(1, 1, Cell{U'è', 14, 5});
  grid.set(80, 1, Cell{U'─', 14, 5});
  grid.set(2, 25, Cell{U'x', 15, 0});
  grid.set(3, 3, Cell{U'\n', 7, 0});  // a control character cannot break the rows
  const std::string text = SnapshotText(grid);
  const std::string blanks78(78, ' ');
  // Lengths are in bytes: è takes 2 and ─ takes 3 in UTF-8, so the first row is 2 + 78 + 3 bytes
  // and its line end.
  EXPECT_EQ(text.substr(0, 2 + 78 + 3 + 1), "è" + blanks78 + "─\n");
  std::istringstream rows(text);
  int count = 0;
  for (std::string row; std::getline(rows, row); ++count) {
    // The first row holds 83 bytes because of its two wide characters. The others are plain ASCII,
    // so 80 bytes means 80 cells, also in row 3, where the control character was replaced by a
    // single byte.
    if (count == 0) continue;
    EXPECT_EQ(row.size(), 80u) << "row " << count + 1;
  }
  EXPECT_EQ(count, 25);
  EXPECT_EQ(text.back(), '\n');
  EXPECT_EQ(text.substr(text.size() - 81), " x" + std::string(78, ' ') + "\n");
}

TEST(Snapshot, AttributesAreForegroundThenBackgroundInHex) {
  ScreenGrid grid;
  grid.set(1, 1, Cell{U'a', 14, 5});
  grid.set(2, 1, Cell{U'b', 15, 1});
  grid.set(80, 25, Cell{U'c', 0, 4});
  const std::string attr = SnapshotAttributes(grid);
  // Each row has two hex digits for each of its 80 cells and a line end: 2 · 80 + 1 = 161.
  EXPECT_EQ(attr.size(), 25u * 161u);
  EXPECT_EQ(attr.substr(0, 6), "e5f170");
  EXPECT_EQ(attr.substr(attr.size() - 3), "04\n");
  // An untouched row shows the default grey on black.
  for (int i = 0; i < 80; ++i) EXPECT_EQ(attr.substr(161 + 2 * i, 2), "70");
}

TEST(Recorder, NumbersEveryRecordFromOneWithOneCounter) {
  namespace fs = std::filesystem;
  const testing::TempFolder folder("recorder");
  const fs::path dir = folder / "nested";
  Recorder recorder(dir.string());
  ASSERT_TRUE(fs::is_directory(dir));
  ScreenGrid grid;
  grid.set(1, 1, Cell{U'A', 14, 1});
  recorder.RecordText(grid);
  // RecordText writes its .txt and .attr under one number, here 1. NextIndex uses up 2 without
  // writing anything, so the second record becomes 0003 and no 0002.txt exists.
  EXPECT_EQ(recorder.NextIndex(), 2);  // a chart takes its number from the same counter
  recorder.RecordText(grid);
  EXPECT_TRUE(fs::exists(dir / "0001.txt"));
  EXPECT_TRUE(fs::exists(dir / "0001.attr"));
  EXPECT_FALSE(fs::exists(dir / "0002.txt"));
  EXPECT_TRUE(fs::exists(dir / "0003.attr"));
  EXPECT_EQ(recorder.PathFor(12, "png"), (dir / "0012.png").string());
  // Binary mode keeps the line ends as written, so the comparison covers every byte of the file.
  std::ifstream in(dir / "0003.txt", std::ios::binary);
  std::stringstream content;
  content << in.rdbuf();
  EXPECT_EQ(content.str(), SnapshotText(grid));
}

}  // namespace
}  // namespace talpore
