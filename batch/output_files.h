#pragma once
// The files of a run, written whole and made visible together: each to a temporary name in
// its own folder, then all renamed over the final ones, or none of them.
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/framebuffer.h"

namespace talpore {

// Creates the folder (and its parents) when missing; false when it cannot be made.
bool MakeFolder(const std::string& path);

class OutputFiles {
 public:
  OutputFiles() = default;
  OutputFiles(const OutputFiles&) = delete;
  OutputFiles& operator=(const OutputFiles&) = delete;
  ~OutputFiles();  // what was staged and not committed is removed

  // False, with nothing of this file left behind, when it could not be written.
  bool StageText(const std::string& path, std::string_view text);
  bool StagePng(const std::string& path, const Framebuffer& frame);

  // Renames every staged file over its final name, in the order staged (so a file that
  // names others is best staged last). False when a rename failed: the files of this run
  // are then removed again, those already renamed included.
  bool Commit();

  // The final name of the file that failed, for the message.
  const std::string& failedPath() const { return failed_; }

 private:
  std::vector<std::pair<std::string, std::string>> staged_;  // temporary, final
  std::string failed_;
};

}  // namespace talpore
