#pragma once
// A chart's cursor during a wait for Enter read from the console (--keys, or the
// terminal when no window is shown): the keys move it, and with --record every new
// read-out becomes a line of DIR/NNNN.readout beside the chart's NNNN.png.
#include <string>
#include <utility>

#include "platform/chart_cursor.h"
#include "platform/console.h"

namespace talpore {

// Appends read-outs to a file made at the first one; an empty path writes nothing.
class ReadoutLog {
 public:
  explicit ReadoutLog(std::string path) : path_(std::move(path)) {}
  void Append(const ChartCursor& cursor) const;
  const std::string& path() const { return path_; }

 private:
  std::string path_;
};

class CursorKeyListener final : public KeyListener {
 public:
  CursorKeyListener(ChartCursor& cursor, ReadoutLog log) : cursor_(cursor), log_(std::move(log)) {}
  void OnKey(const Key& key) override {
    if (ApplyCursorKey(cursor_, key)) log_.Append(cursor_);
  }

 private:
  ChartCursor& cursor_;
  ReadoutLog log_;
};

}  // namespace talpore
