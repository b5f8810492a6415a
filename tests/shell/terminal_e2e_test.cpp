// The real program in a real terminal (tmux): the main menu as drawn on the terminal,
// and the terminal given back as it was, after 0, after Ctrl-C, and after a resize;
// and the command line of scripted runs.
#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <system_error>
#include <thread>
#include <vector>

#include "tests/support/temp_folder.h"

namespace talpore {
namespace {

bool HaveTmux() { return std::system("command -v tmux >/dev/null 2>&1") == 0; }

std::string Output(const std::string& command) {
  std::string out;
  if (FILE* pipe = ::popen(command.c_str(), "r")) {
    char buffer[4096];
    for (std::size_t n; (n = std::fread(buffer, 1, sizeof buffer, pipe)) > 0;)
      out.append(buffer, n);
    ::pclose(pipe);
  }
  return out;
}

std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> lines;
  std::size_t at = 0;
  for (std::size_t end; (end = text.find('\n', at)) != std::string::npos; at = end + 1) {
    lines.push_back(text.substr(at, end - at));
  }
  return lines;
}

// One tmux server of our own, so no user configuration or other session interferes; its
// socket and the pane's script live in a folder of the test's own, removed with the pane.
// The pane runs the program between two marker lines of a plain shell.
class TmuxPane {
 public:
  TmuxPane(int columns, int rows) : folder_("e2e"), socket_(SocketPath(folder_)) {
    tmux_ = "tmux -f /dev/null -S '" + socket_.string() + "' ";
    // A script file keeps the shell's own quoting out of the tmux command line.
    // The shell ignores Ctrl-C itself, so only the program's own handling is measured.
    // It stays only while this test process lives, so a test that crashes leaves no
    // server running.
    const std::filesystem::path script = folder_ / "pane.sh";
    std::ofstream(script) << "trap '' INT\nprintf 'before talpore\\n'\n'" << TALPORE_BINARY << "'\n"
                          << "echo talpore-exit=$?\n"
                          << "while kill -0 " << ::getpid() << " 2>/dev/null; do sleep 1; done\n";
    Run("new-session -d -s e2e -x " + std::to_string(columns) + " -y " + std::to_string(rows) +
        " 'bash " + script.string() + "'");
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
  void SendKeys(const std::string& keys) const { Run("send-keys -t e2e " + keys); }
  std::string Capture(bool withColours = false) const {
    return Output(tmux_ + "capture-pane -t e2e -p" + (withColours ? " -e" : "") + " 2>/dev/null");
  }
  // Polls the pane until it shows `text`; gives up after a generous while.
  bool WaitFor(const std::string& text) const {
    for (int i = 0; i < 200; ++i) {
      if (Capture().find(text) != std::string::npos) return true;
      std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    return false;
  }

 private:
  // A socket path longer than sun_path holds is refused, so a deep temporary folder
  // gives way to /tmp.
  static std::filesystem::path SocketPath(const testing::TempFolder& folder) {
    const std::filesystem::path inFolder = folder / "tmux";
    if (inFolder.string().size() < 100) return inFolder;
    return std::filesystem::path("/tmp") / folder.path().filename();
  }

  testing::TempFolder folder_;
  std::filesystem::path socket_;
  std::string tmux_;
};

const char* const kMenuRows[] = {
    "1 - introduzione della funzione di trasferimento.",
    "2 - risposta in frequenza ad anello aperto [G∙H].",
    "3 - risposta in frequenza con anello chiuso in retroazione [G/(1+G∙H)].",
    "4 - risposta nel tempo ad anello aperto.",  // capture-pane drops trailing blanks
    "5 - risposta nel tempo con anello chiuso in retroazione.",
    "6 - luogo delle radici diretto ed inverso.",
    "0 - fine elaborazione, ritorno al DOS.",
    "Comunica la tua scelta :",
};
const char* const kPrompt = "Comunica la tua scelta :";

TEST(TerminalEndToEnd, MainMenuOnTheTerminalAndTheNormalScreenBackAfterZero) {
  if (!HaveTmux()) GTEST_SKIP() << "tmux is not installed";
  TmuxPane pane(80, 25);
  ASSERT_TRUE(pane.WaitFor(kPrompt)) << pane.Capture();
  const std::vector<std::string> rows = Lines(pane.Capture());
  ASSERT_EQ(rows.size(), 25u) << pane.Capture();
  for (int i = 0; i < 8; ++i) EXPECT_EQ(rows[17 + i], kMenuRows[i]) << "row " << 18 + i;
  EXPECT_EQ(rows[0].find("before talpore"), std::string::npos);  // the alternate screen
  // Yellow on a magenta banner, then the blue work area, then the magenta menu: the VGA
  // colours, in that order (tmux repeats a colour only where it changes).
  const std::string coloured = pane.Capture(true);
  const std::size_t banner = coloured.find("48;2;170;0;170");
  const std::size_t workArea = coloured.find("48;2;0;0;170");
  EXPECT_LT(banner, Lines(coloured)[0].size()) << coloured;
  EXPECT_NE(Lines(coloured)[0].find("38;2;255;255;85"), std::string::npos) << coloured;
  EXPECT_NE(workArea, std::string::npos) << coloured;
  EXPECT_NE(coloured.find("48;2;170;0;170", workArea), std::string::npos) << coloured;

  pane.SendKeys("0 Enter");
  ASSERT_TRUE(pane.WaitFor("talpore-exit=")) << pane.Capture();
  const std::string after = pane.Capture();
  EXPECT_NE(after.find("before talpore"), std::string::npos) << after;
  EXPECT_NE(after.find("talpore-exit=0"), std::string::npos) << after;
  EXPECT_EQ(after.find("Comunica"), std::string::npos) << after;
  EXPECT_EQ(pane.Capture(true).find("48;2;"), std::string::npos);  // no colour left behind
}

TEST(TerminalEndToEnd, CtrlCRestoresTheTerminalAndExits130) {
  if (!HaveTmux()) GTEST_SKIP() << "tmux is not installed";
  TmuxPane pane(80, 25);
  ASSERT_TRUE(pane.WaitFor(kPrompt)) << pane.Capture();
  pane.SendKeys("12 C-c");
  ASSERT_TRUE(pane.WaitFor("talpore-exit=")) << pane.Capture();
  const std::string after = pane.Capture();
  EXPECT_NE(after.find("talpore-exit=130"), std::string::npos) << after;
  EXPECT_NE(after.find("before talpore"), std::string::npos) << after;
  EXPECT_EQ(after.find("Comunica"), std::string::npos) << after;
}

TEST(TerminalEndToEnd, ATooSmallTerminalWaitsForEightyByTwentyFive) {
  if (!HaveTmux()) GTEST_SKIP() << "tmux is not installed";
  TmuxPane pane(70, 20);
  ASSERT_TRUE(pane.WaitFor("Finestra troppo piccola")) << pane.Capture();
  EXPECT_EQ(pane.Capture().find("Comunica"), std::string::npos);
  pane.SendKeys("0 Enter");  // typed while too small: not taken as an answer
  pane.Run("resize-window -t e2e -x 80 -y 25");
  ASSERT_TRUE(pane.WaitFor(kPrompt)) << pane.Capture();
  const std::vector<std::string> rows = Lines(pane.Capture());
  ASSERT_EQ(rows.size(), 25u);
  for (int i = 0; i < 8; ++i) EXPECT_EQ(rows[17 + i], kMenuRows[i]) << "row " << 18 + i;
  pane.SendKeys("0 Enter");
  ASSERT_TRUE(pane.WaitFor("talpore-exit=0")) << pane.Capture();
}

// The command line of scripted runs; none of these may touch the terminal.
TEST(ProgramOptions, HelpUsageErrorsAndTheEndOfTheKeys) {
  const std::string binary = std::string("'") + TALPORE_BINARY + "'";
  const struct {
    std::string args;
    int exitCode;
    std::string inOutput;
  } cases[] = {
      {"--help", 0, "--keys FILE"},
      {"--help", 0, "--record DIR"},
      {"--bogus", 2, "--keys FILE"},
      {"extra", 2, "Uso:"},
      {"--keys", 2, "--keys"},
      {"--keys /nonexistent/keys.txt", 2, "/nonexistent/keys.txt"},
      {"--keys /dev/null --record /dev/null/rec", 2, "/dev/null/rec"},
      {"--keys /dev/null", 3, "talpore:"},
  };
  for (const auto& c : cases) {
    const std::string output = Output(binary + " " + c.args + " </dev/null 2>&1; echo \"exit=$?\"");
    EXPECT_NE(output.find("exit=" + std::to_string(c.exitCode)), std::string::npos)
        << c.args << "\n"
        << output;
    EXPECT_NE(output.find(c.inOutput), std::string::npos) << c.args << "\n" << output;
    EXPECT_EQ(output.find("\x1b"), std::string::npos) << c.args;  // nothing drawn
  }
}

}  // namespace
}  // namespace talpore
