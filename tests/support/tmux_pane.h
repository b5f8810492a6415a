#pragma once
// A real terminal for end-to-end tests: a pane of a tmux server of our own (so no user
// configuration or other session interferes), running a shell script. Everything it
// creates (the server, its socket, the script) is removed when it goes out of scope,
// also when the test fails.
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <system_error>
#include <thread>
#include <vector>

#include "tests/support/scratch_folder.h"

namespace talpore::testing {

inline bool HaveTmux() { return std::system("command -v tmux >/dev/null 2>&1") == 0; }

// What a shell command prints on stdout.
inline std::string CommandOutput(const std::string& command) {
  std::string out;
  if (FILE* pipe = ::popen(command.c_str(), "r")) {
    char buffer[4096];
    for (std::size_t n; (n = std::fread(buffer, 1, sizeof buffer, pipe)) > 0;)
      out.append(buffer, n);
    ::pclose(pipe);
  }
  return out;
}

inline std::vector<std::string> PaneLines(const std::string& text) {
  std::vector<std::string> lines;
  std::size_t at = 0;
  for (std::size_t end; (end = text.find('\n', at)) != std::string::npos; at = end + 1) {
    lines.push_back(text.substr(at, end - at));
  }
  return lines;
}

// The program's path quoted for a shell.
inline std::string QuotedProgram() { return std::string("'") + TALPORE_BINARY + "'"; }

class TmuxPane {
 public:
  // The pane runs `script` with sh, then waits, so that what it printed stays readable;
  // it waits only while this test process lives, so a test that crashes leaves no server.
  TmuxPane(int columns, int rows, const std::string& script)
      : folder_("e2e"),
        socket_(SocketPath(folder_)),
        // Bounded: a tmux server that stopped answering fails the test, never hangs it.
        tmux_("timeout 10 tmux -f /dev/null -S '" + socket_.string() + "' "),
        script_(folder_ / "pane.sh") {
    // A script file keeps the shell's own quoting out of the tmux command line.
    std::ofstream(script_) << script << "\nwhile kill -0 " << ::getpid()
                           << " 2>/dev/null; do sleep 1; done\n";
    Run("new-session -d -s e2e -x " + std::to_string(columns) + " -y " + std::to_string(rows) +
        " 'sh " + script_.string() + "'");
  }
  ~TmuxPane() {
    Run("kill-server");
    std::error_code ignored;  // the server leaves its socket behind
    std::filesystem::remove(socket_, ignored);
  }
  TmuxPane(const TmuxPane&) = delete;
  TmuxPane& operator=(const TmuxPane&) = delete;

  void Run(const std::string& args) const {
    std::system((tmux_ + args + " >/dev/null 2>&1").c_str());
  }
  // tmux key names (Enter, C-c, C-z) or words, as send-keys takes them.
  void SendKeys(const std::string& keys) const { Run("send-keys -t e2e " + keys); }
  void Resize(int columns, int rows) const {
    Run("resize-window -t e2e -x " + std::to_string(columns) + " -y " + std::to_string(rows));
  }
  std::string Capture(bool withColours = false) const {
    return CommandOutput(tmux_ + "capture-pane -t e2e -p" + (withColours ? " -e" : "") +
                         " 2>/dev/null");
  }
  // Polls the pane until the condition holds; gives up after a generous while.
  bool WaitUntil(const std::function<bool(const std::string&)>& condition) const {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(15);
    while (std::chrono::steady_clock::now() < deadline) {
      if (condition(Capture())) return true;
      std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    return false;
  }
  bool WaitFor(const std::string& text) const {
    return WaitUntil(
        [&](const std::string& screen) { return screen.find(text) != std::string::npos; });
  }
  // The process id of the pane's shell.
  int ShellPid() const {
    return std::atoi(CommandOutput(tmux_ + "display -p -t e2e '#{pane_pid}'").c_str());
  }
  // The shell's first child (the program it runs), 0 when there is none.
  int ChildPid() const {
    const int shell = ShellPid();
    std::ifstream children("/proc/" + std::to_string(shell) + "/task/" + std::to_string(shell) +
                           "/children");
    int pid = 0;
    children >> pid;
    return pid;
  }

 private:
  // The socket and the script live in a folder of the pane's own, inside the temporary
  // folder the suite checks. A socket path longer than sun_path holds is refused, so a
  // deep temporary folder gives way to /tmp.
  static std::filesystem::path SocketPath(const TempFolder& folder) {
    const std::filesystem::path inFolder = folder / "tmux";
    if (inFolder.string().size() < 100) return inFolder;
    return std::filesystem::path("/tmp") / folder.path().filename();
  }

  TempFolder folder_;
  std::filesystem::path socket_;
  std::string tmux_;
  std::filesystem::path script_;
};

}  // namespace talpore::testing
