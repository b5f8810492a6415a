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
  return (p.parent_path() / ("." + p.filename().string() + ".tmp-" + std::to_string(::getpid())))
      .string();
}

template <typename Write>
bool WriteAtomically(const std::string& path, Write write) {
  const std::string temporary = TemporaryName(path);
  std::FILE* file = std::fopen(temporary.c_str(), "wb");
  if (file == nullptr) return false;
  bool ok = write(file);
  ok = std::fflush(file) == 0 && ok;
  ok = ::fsync(::fileno(file)) == 0 && ok;
  ok = std::fclose(file) == 0 && ok;
  if (ok) ok = std::rename(temporary.c_str(), path.c_str()) == 0;
  if (!ok) std::remove(temporary.c_str());
  return ok;
}

}  // namespace

bool MakeFolder(const std::string& path) {
  std::error_code error;
  std::filesystem::create_directories(path, error);
  return std::filesystem::is_directory(path, error);
}

bool WriteTextFile(const std::string& path, std::string_view text) {
  return WriteAtomically(path, [&](std::FILE* file) {
    return std::fwrite(text.data(), 1, text.size(), file) == text.size();
  });
}

bool WritePngFile(const std::string& path, const Framebuffer& frame) {
  return WriteAtomically(path, [&](std::FILE* file) { return WritePng(file, frame); });
}

}  // namespace talpore
