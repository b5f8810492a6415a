#include "platform/cursor_wait.h"

#include <cstdio>

namespace talpore {

void ReadoutLog::Append(const ChartCursor& cursor) const {
  if (path_.empty()) return;
  const std::vector<std::string> lines = cursor.Lines();
  if (lines.empty()) return;
  // Appended and closed at once: a run that ends at any later key keeps every line.
  std::FILE* file = std::fopen(path_.c_str(), "ab");
  if (!file) return;
  const std::string line = ReadoutRecordLine(lines) + "\n";
  std::fwrite(line.data(), 1, line.size(), file);
  std::fclose(file);
}

}  // namespace talpore
