#pragma once
// Numbered files of a --record run: one counter over all waits, text and charts alike.
#include <string>
#include <string_view>

#include "platform/screen_grid.h"

namespace talpore {

class Recorder {
 public:
  explicit Recorder(std::string directory);  // creates the directory when missing
  int NextIndex();                           // 1, 2, 3, ...
  std::string PathFor(int index, std::string_view extension) const;  // (1, "txt") -> DIR/0001.txt
  // Writes DIR/NNNN.txt and DIR/NNNN.attr for the next index.
  void RecordText(const ScreenGrid& grid);

 private:
  std::string directory_;
  int last_ = 0;
};

// 25 rows of 80 characters (UTF-8, trailing blanks kept), each ended by '\n'.
std::string SnapshotText(const ScreenGrid& grid);
// 25 rows of 80 cells, each two hex digits: foreground 0-f, then background 0-7.
std::string SnapshotAttributes(const ScreenGrid& grid);

}  // namespace talpore
