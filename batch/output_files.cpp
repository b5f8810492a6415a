/*
 * Stages files under temporary names, then renames them into place. StageText and StagePng write a
 * whole file and record its two names in staged_; Commit works through that list, and the
 * destructor removes the temporary files still on it.
 */
#include "batch/output_files.h"

#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <system_error>

#include "platform/png_writer.h"

namespace talpore {
namespace {

// A name beside the final one, so that the rename stays on one file system.
std::string TemporaryName(const std::string& path) {
  const std::filesystem::path p(path);
  // In process 12, out/a.json is staged as out/.a.json.tmp-12.
  return (p.parent_path() / ("." + p.filename().string() + ".tmp-" + std::to_string(::getpid())))
      .string();
}

template <typename Write>
bool WriteWhole(const std::string& path, Write write) {
  std::FILE* file = std::fopen(path.c_str(), "wb");
  if (file == nullptr) return false;
  bool ok = write(file);
  // Each call stands left of ok, so it runs even after a failure: the file must be closed in any
  // case.
  ok = std::fflush(file) == 0 && ok;
  // Forces the data to disk before a rename can show it.
  ok = ::fsync(::fileno(file)) == 0 && ok;
  ok = std::fclose(file) == 0 && ok;
  if (!ok) std::remove(path.c_str());
  return ok;
}

}  // namespace

bool MakeFolder(const std::string& path) {
  std::error_code error;
  std::filesystem::create_directories(path, error);
  // create_directories returns false for a folder that already exists, so the path itself is
  // asked.
  return std::filesystem::is_directory(path, error);
}

OutputFiles::~OutputFiles() {
  for (const auto& [temporary, final] : staged_) std::remove(temporary.c_str());
}

bool OutputFiles::StageText(const std::string& path, std::string_view text) {
  const std::string temporary = TemporaryName(path);
  if (!WriteWhole(temporary, [&](std::FILE* file) {
        return std::fwrite(text.data(), 1, text.size(), file) == text.size();
      })) {
    failed_ = path;
    return false;
  }
  staged_.emplace_back(temporary, path);
  return true;
}

bool OutputFiles::StagePng(const std::string& path, const Framebuffer& frame) {
  const std::string temporary = TemporaryName(path);
  if (!WriteWhole(temporary, [&](std::FILE* file) { return WritePng(file, frame); })) {
    failed_ = path;
    return false;
  }
  staged_.emplace_back(temporary, path);
  return true;
}

bool OutputFiles::Commit() {
  for (std::size_t i = 0; i < staged_.size(); ++i) {
    if (std::rename(staged_[i].first.c_str(), staged_[i].second.c_str()) != 0) {
      failed_ = staged_[i].second;
      for (std::size_t j = 0; j < i; ++j) std::remove(staged_[j].second.c_str());
      // With four files and a failure at i = 2, final files 0 and 1 are removed above, and
      // temporaries 2 and 3 stay listed for the destructor.
      staged_.erase(staged_.begin(), staged_.begin() + static_cast<std::ptrdiff_t>(i));
      return false;
    }
  }
  staged_.clear();
  return true;
}

}  // namespace talpore
