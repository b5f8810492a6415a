#pragma once
// A fresh folder of one test's own under the temporary folder, removed with all it holds
// when its owner goes: also when an assertion ends the test early.
#include <unistd.h>

#include <atomic>
#include <filesystem>
#include <string>
#include <system_error>

namespace talpore::testing {

class TempFolder {
 public:
  // talpore-LABEL-PID-N: the pid keeps the test processes that ctest runs side by side
  // apart, N the folders of one process.
  explicit TempFolder(const std::string& label = "test")
      : path_(std::filesystem::temp_directory_path() /
              ("talpore-" + label + "-" + std::to_string(::getpid()) + "-" +
               std::to_string(++made_))) {
    std::filesystem::remove_all(path_);
    std::filesystem::create_directories(path_);
  }
  ~TempFolder() {
    std::error_code ignored;  // a destructor must not throw; nothing else can be done
    std::filesystem::remove_all(path_, ignored);
  }
  TempFolder(const TempFolder&) = delete;
  TempFolder& operator=(const TempFolder&) = delete;

  const std::filesystem::path& path() const { return path_; }
  std::filesystem::path operator/(const std::string& name) const { return path_ / name; }

 private:
  // Atomic: tests make folders from several threads at once, and a repeated N would have
  // one thread's folder removed under another.
  static inline std::atomic<int> made_ = 0;
  std::filesystem::path path_;
};

}  // namespace talpore::testing
