// A run without a window loads no window, sound or display library, and libpng only when
// it writes a chart: the dynamic loader's own trace of every object it opens says so.
#include <gtest/gtest.h>

#include <set>

#include "tests/batch/batch_run.h"

namespace talpore {
namespace {

using testing::TempFolder;

// The names of the shared objects the run opened, as LD_DEBUG=files reports them.
std::set<std::string> LoadedObjects(const TempFolder& folder, const std::string& args) {
  const std::string trace = (folder / "trace").string();
  const std::string command = "LD_DEBUG=files LD_DEBUG_OUTPUT=" + trace + " " +
                              testing::Quoted(TALPORE_BINARY) + " " + args + " >/dev/null 2>&1";
  EXPECT_EQ(std::system(command.c_str()), 0) << args;
  std::set<std::string> names;
  for (const auto& entry : std::filesystem::directory_iterator(folder.path())) {
    if (entry.path().filename().string().rfind("trace", 0) != 0) continue;
    std::istringstream in(testing::ReadFile(entry.path()));
    for (std::string line; std::getline(in, line);) {
      const std::size_t at = line.find("file=");
      if (at == std::string::npos) continue;
      const std::string name = line.substr(at + 5, line.find_first_of(" ;", at) - at - 5);
      names.insert(name.substr(name.rfind('/') + 1));
    }
    std::filesystem::remove(entry.path());
  }
  return names;
}

bool AnyNamed(const std::set<std::string>& names, const std::vector<std::string>& parts) {
  for (const std::string& name : names)
    for (const std::string& part : parts)
      if (name.find(part) != std::string::npos) return true;
  return false;
}

TEST(StartUp, BatchRunsLoadNoWindowSystemAndLibpngOnlyForCharts) {
  const std::vector<std::string> windowSystem = {"SDL", "X11", "xcb", "wayland", "pulse",
                                                 "asound", "GL", "drm"};
  TempFolder folder("startup");
  const std::string charts = (folder / "charts").string();
  const std::vector<std::pair<std::string, bool>> runs = {
      {"--version", false},
      {"analyze --num 1 --den '1 1' --report --bode 0.1:2 --step 3 --locus direct:5", false},
      {"analyze --num 1 --den '1 1' --bode 0.1:2 --charts " + charts, true},
  };
  for (const auto& [args, writesCharts] : runs) {
    const std::set<std::string> loaded = LoadedObjects(folder, args);
    ASSERT_TRUE(AnyNamed(loaded, {"libc.so"})) << "no trace for " << args;
    EXPECT_FALSE(AnyNamed(loaded, windowSystem)) << args;
    EXPECT_EQ(AnyNamed(loaded, {"libpng"}), writesCharts) << args;
  }
  std::filesystem::remove_all(charts);
}

}  // namespace
}  // namespace talpore
