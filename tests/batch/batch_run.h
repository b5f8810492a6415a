#pragma once
// Runs `talpore analyze` as a process in a temporary folder that is removed again,
// also when the test fails.
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <vector>

#include "tests/support/temp_folder.h"

namespace talpore::testing {

inline std::string ReadFile(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

// Single quotes around each argument, for /bin/sh.
inline std::string Quoted(const std::string& arg) {
  std::string q = "'";
  for (char c : arg) q += c == '\'' ? std::string("'\\''") : std::string(1, c);
  return q + "'";
}

struct BatchRun {
  int exitCode = -1;
  std::string out, err;
  nlohmann::json Json() const { return nlohmann::json::parse(out); }
};

// Runs the program with these arguments (after the program name) in `folder`; `shell`, when
// given, is run by the same shell first (a limit to set, say).
inline BatchRun RunTalpore(const TempFolder& folder, const std::vector<std::string>& args,
                           const std::string& shell = "") {
  std::string command = (shell.empty() ? "" : shell + "; ") + Quoted(TALPORE_BINARY);
  for (const std::string& a : args) command += " " + Quoted(a);
  const std::string outFile = folder / ".stdout", errFile = folder / ".stderr";
  command += " </dev/null >" + Quoted(outFile) + " 2>" + Quoted(errFile);
  const int status = std::system(command.c_str());
  BatchRun run;
  run.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  run.out = ReadFile(outFile);
  run.err = ReadFile(errFile);
  std::filesystem::remove(outFile);
  std::filesystem::remove(errFile);
  return run;
}

inline BatchRun RunAnalyze(const TempFolder& folder, std::vector<std::string> args,
                           const std::string& shell = "") {
  args.insert(args.begin(), "analyze");
  return RunTalpore(folder, args, shell);
}

}  // namespace talpore::testing
