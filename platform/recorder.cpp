/*
 * Saves screens as numbered files in one directory. RecordText takes a number from the running
 * counter and writes the characters and the attributes as two files, whose contents the Snapshot
 * functions build row by row from the grid.
 */
#include "platform/recorder.h"

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <stdexcept>

#include "platform/terminal_utf8.h"

namespace talpore {
namespace {

void WriteFile(const std::string& path, const std::string& content) {
  std::ofstream out(path, std::ios::binary);
  out << content;
  // A failed open leaves the stream in a failed state too, so this one test covers both opening
  // and inserting.
  if (!out) throw std::runtime_error("cannot write " + path);
}

}  // namespace

Recorder::Recorder(std::string directory) : directory_(std::move(directory)) {
  std::filesystem::create_directories(directory_);
}

int Recorder::NextIndex() { return ++last_; }

std::string Recorder::PathFor(int index, std::string_view extension) const {
  char name[32];
  // Four digits are a minimum: 7 becomes "0007.", while 12345 keeps all five.
  std::snprintf(name, sizeof name, "%04d.", index);
  return (std::filesystem::path(directory_) / (name + std::string(extension))).string();
}

void Recorder::RecordText(const ScreenGrid& grid) {
  // Taken once, so that both files carry the same number.
  const int index = NextIndex();
  WriteFile(PathFor(index, "txt"), SnapshotText(grid));
  WriteFile(PathFor(index, "attr"), SnapshotAttributes(grid));
}

std::string SnapshotText(const ScreenGrid& grid) {
  std::string text;
  text.reserve(ScreenGrid::kRows * (ScreenGrid::kColumns + 1));
  for (int y = 1; y <= ScreenGrid::kRows; ++y) {
    for (int x = 1; x <= ScreenGrid::kColumns; ++x) AppendUtf8(text, Displayable(grid.at(x, y).ch));
    text += '\n';
  }
  return text;
}

std::string SnapshotAttributes(const ScreenGrid& grid) {
  static constexpr char kHex[] = "0123456789abcdef";
  std::string text;
  text.reserve(ScreenGrid::kRows * (2 * ScreenGrid::kColumns + 1));
  for (int y = 1; y <= ScreenGrid::kRows; ++y) {
    for (int x = 1; x <= ScreenGrid::kColumns; ++x) {
      // A cell with foreground 14 and background 1 is written as "e1".
      const Cell cell = grid.at(x, y);
      text += kHex[cell.fg & 15];
      text += kHex[cell.bg & 7];
    }
    text += '\n';
  }
  return text;
}

}  // namespace talpore
