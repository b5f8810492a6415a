#pragma once
// Runs the real program with scripted keys and reads back what it recorded.
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "tests/support/temp_folder.h"

namespace talpore::testing {

struct Screen {
  std::vector<std::string> rows;       // 25 rows of text (UTF-8)
  std::vector<std::string> attrRows;   // 25 rows of 160 hex digits
  // The 80 characters of a row (1-based), as UTF-8.
  const std::string& Row(int row) const { return rows.at(row - 1); }
  // Two hex digits (foreground, background) of the cell at column x, row y (1-based).
  std::string Attr(int x, int y) const { return attrRows.at(y - 1).substr((x - 1) * 2, 2); }
};

struct ProgramRun {
  int exitCode = -1;
  std::string stdErr;
  std::vector<Screen> screens;           // text snapshots, in the order of the waits
  std::vector<std::string> charts;       // paths of the recorded PNGs
  std::vector<int> chartIndices;         // their NNNN numbers
  std::filesystem::path directory;
  // Holds the keys, the messages and the records; gone with the last copy of the run.
  std::shared_ptr<const TempFolder> folder;
  Screen Last() const { return screens.empty() ? Screen{} : screens.back(); }
};

inline std::string ReadWhole(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

inline std::vector<std::string> SplitLines(const std::string& text) {
  std::vector<std::string> lines;
  std::string line;
  std::istringstream in(text);
  while (std::getline(in, line)) lines.push_back(line);
  return lines;
}

// keys: the bytes typed, e.g. "1\n0\n". Each call gets its own record directory.
inline ProgramRun RunProgram(const std::string& keys, const std::string& extraArgs = "") {
  namespace fs = std::filesystem;
  ProgramRun run;
  run.folder = std::make_shared<const TempFolder>("test");
  run.directory = run.folder->path();
  const fs::path keysFile = run.directory / "keys.in";
  std::ofstream(keysFile, std::ios::binary) << keys;
  const fs::path errFile = run.directory / "stderr.txt";
  const fs::path recordDir = run.directory / "rec";
  const std::string command = std::string("'") + TALPORE_BINARY + "' --keys '" +
                              keysFile.string() + "' --record '" + recordDir.string() + "' " +
                              extraArgs + " </dev/null >/dev/null 2>'" + errFile.string() + "'";
  const int status = std::system(command.c_str());
  run.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  run.stdErr = ReadWhole(errFile);
  for (int i = 1;; ++i) {
    char name[16];
    std::snprintf(name, sizeof name, "%04d", i);
    const fs::path txt = recordDir / (std::string(name) + ".txt");
    const fs::path png = recordDir / (std::string(name) + ".png");
    if (fs::exists(txt)) {
      run.screens.push_back(Screen{SplitLines(ReadWhole(txt)),
                                   SplitLines(ReadWhole(recordDir / (std::string(name) + ".attr")))});
    } else if (fs::exists(png)) {
      run.charts.push_back(png.string());
      run.chartIndices.push_back(i);
    } else {
      break;
    }
  }
  return run;
}

}  // namespace talpore::testing
