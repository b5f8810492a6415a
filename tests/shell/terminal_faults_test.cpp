// The program in a real terminal (tmux) that misbehaves or is misused: Ctrl-Z and fg,
// termination signals, a window too small at start, keys typed meanwhile, standard
// streams that are no terminal, what the terminal announces about colours, and a screen
// that can no longer be written.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <signal.h>
#include <sys/ioctl.h>
#include <unistd.h>

#include <atomic>
#include <cstdlib>
#include <fstream>
#include <mutex>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "tests/support/tmux_pane.h"

namespace talpore {
namespace {

using testing::HaveTmux;
using testing::PaneLines;
using testing::QuotedProgram;
using testing::ScratchFolder;
using testing::TmuxPane;

const char* const kPrompt = "Comunica la tua scelta :";
const char* const kMenuLast = "0 - fine elaborazione, ritorno al DOS.";

// After the program: its exit code, then whether the tty is back in its cooked modes.
const char* const kAfterProgram =
    "echo talpore-exit=$?\n"
    "printf 'tty-modes=%s\\n' \"$(stty -a | tr ' ;' '\\n\\n' | grep -x -e icanon -e -icanon "
    "-e echo -e -echo | tr '\\n' ,)\"";

// The program run by a plain shell between a marker line and kAfterProgram. `environment`
// and `redirections` go before and after the program's path.
std::string ProgramScript(const std::string& environment, const std::string& redirections = "") {
  return "trap '' INT\nprintf 'before talpore\\n'\nenv " + environment + " " + QuotedProgram() +
         " " + redirections + "\n" + kAfterProgram;
}

const char* const kTerminal = "TERM=xterm-256color COLORTERM=truecolor";

// The terminal as the user left it before the program: its marker line on the normal
// screen, nothing of the program's screen, the cooked modes.
void ExpectTerminalGivenBack(const std::string& screen) {
  EXPECT_NE(screen.find("before talpore"), std::string::npos) << screen;
  EXPECT_EQ(screen.find(kPrompt), std::string::npos) << screen;
  EXPECT_NE(screen.find("tty-modes=icanon,echo,"), std::string::npos) << screen;
}

// Ctrl-C, SIGTERM and SIGHUP while the main menu waits, part of an answer typed.
TEST(TerminalFaults, TerminationSignalsRestoreTheTerminalAndExitWith128PlusTheSignal) {
  if (!HaveTmux()) GTEST_SKIP() << "tmux is not installed";
  const struct {
    const char* name;
    int signal;  // 0: Ctrl-C typed on the terminal
    int exitCode;
  } cases[] = {{"SIGINT", 0, 130}, {"SIGTERM", SIGTERM, 143}, {"SIGHUP", SIGHUP, 129}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    TmuxPane pane(80, 25, ProgramScript(kTerminal));
    ASSERT_TRUE(pane.WaitFor(kPrompt)) << pane.Capture();
    pane.SendKeys("12");
    ASSERT_TRUE(pane.WaitFor("Comunica la tua scelta : 12")) << pane.Capture();
    if (c.signal == 0) {
      pane.SendKeys("C-c");
    } else {
      const int program = pane.ChildPid();
      ASSERT_GT(program, 0);
      ::kill(program, c.signal);
    }
    ASSERT_TRUE(pane.WaitFor("tty-modes=")) << pane.Capture();
    const std::string after = pane.Capture();
    EXPECT_NE(after.find("talpore: interrotto dal segnale " + std::string(c.name)),
              std::string::npos)
        << after;
    EXPECT_NE(after.find("talpore-exit=" + std::to_string(c.exitCode)), std::string::npos) << after;
    ExpectTerminalGivenBack(after);
  }
}

// dash, not bash: bash puts its own tty modes back when a job stops, which would hide a
// program that stopped with the terminal still raw.
TEST(TerminalFaults, CtrlZSuspendsWithTheTerminalRestoredAndFgRedrawsEverything) {
  if (!HaveTmux()) GTEST_SKIP() << "tmux is not installed";
  if (std::system("command -v dash >/dev/null 2>&1") != 0) GTEST_SKIP() << "no dash";
  TmuxPane pane(80, 25, std::string("exec env PS1='$ ' ") + kTerminal + " dash -i");
  ASSERT_TRUE(pane.WaitFor("$")) << pane.Capture();
  pane.Run("send-keys -t e2e -l \"" + QuotedProgram() + "\"");
  pane.SendKeys("Enter");
  ASSERT_TRUE(pane.WaitFor(kPrompt)) << pane.Capture();
  pane.SendKeys("12");
  ASSERT_TRUE(pane.WaitFor("Comunica la tua scelta : 12")) << pane.Capture();

  pane.SendKeys("C-z");
  ASSERT_TRUE(pane.WaitFor("Stopped")) << pane.Capture();
  EXPECT_EQ(pane.Capture().find(kPrompt), std::string::npos) << pane.Capture();
  // Cooked and echoing again: the typed command shows, and Enter runs it.
  pane.Run("send-keys -t e2e -l 'echo shell-''ok'");
  pane.SendKeys("Enter");
  ASSERT_TRUE(pane.WaitUntil([](const std::string& screen) {
    for (const std::string& row : PaneLines(screen))
      if (row == "shell-ok") return screen.find("$ echo shell-ok") != std::string::npos;
    return false;
  })) << pane.Capture();

  pane.SendKeys("f g Enter");
  ASSERT_TRUE(pane.WaitFor(kMenuLast)) << pane.Capture();
  ASSERT_TRUE(pane.WaitFor("Comunica la tua scelta : 12")) << pane.Capture();
  const std::vector<std::string> rows = PaneLines(pane.Capture());
  ASSERT_EQ(rows.size(), 25u);
  EXPECT_EQ(rows[0].find("before"), std::string::npos);
  EXPECT_NE(rows[0].find("Istituto"), std::string::npos) << rows[0];  // the banner, redrawn
  EXPECT_EQ(rows[23], kMenuLast);
  EXPECT_EQ(rows[24], "Comunica la tua scelta : 12");  // "fg" went to the shell, not here
  pane.SendKeys("BSpace BSpace 0 Enter");
  ASSERT_TRUE(pane.WaitFor("$ ")) << pane.Capture();
  pane.Run("send-keys -t e2e -l 'echo talpore-exit=$?'");
  pane.SendKeys("Enter");
  EXPECT_TRUE(pane.WaitFor("talpore-exit=0")) << pane.Capture();
}

// 80x24, the size most terminals open with: first the request for 80x25 (tmux does not
// honour it), then the notice; keys typed while it shows are kept for the menu.
TEST(TerminalFaults, TooSmallAtStartAsksForTheSizeThenTellsHowAndKeepsTheKeys) {
  if (!HaveTmux()) GTEST_SKIP() << "tmux is not installed";
  ScratchFolder folder("small");
  const std::string written = folder / "written";
  const std::string go = folder / "go";
  TmuxPane pane(80, 24,
                "while [ ! -e '" + go + "' ]; do sleep 0.05; done\n" + ProgramScript(kTerminal));
  pane.Run("pipe-pane -t e2e -o \"cat >> '" + written + "'\"");
  std::ofstream(go).put('\n');
  ASSERT_TRUE(pane.WaitFor("Finestra troppo piccola")) << pane.Capture();
  std::string notice = pane.Capture();  // read as one text, whatever its wrapping
  for (char& c : notice) c = c == '\n' ? ' ' : c;
  for (const char* words : {"servono almeno 80×25 caratteri (ora 80×24)",
                            "Allarga la finestra del terminale", "Ctrl-C termina."}) {
    EXPECT_NE(notice.find(words), std::string::npos) << words << "\n" << notice;
  }
  std::stringstream bytes;
  bytes << std::ifstream(written).rdbuf();
  const std::size_t request = bytes.str().find("\x1b[8;25;80t");
  ASSERT_NE(request, std::string::npos);
  EXPECT_LT(request, bytes.str().find("Finestra"));

  pane.SendKeys("0 Enter");  // typed at the notice
  pane.Resize(80, 25);
  ASSERT_TRUE(pane.WaitFor("tty-modes=")) << pane.Capture();
  EXPECT_NE(pane.Capture().find("talpore-exit=0"), std::string::npos) << pane.Capture();
  ExpectTerminalGivenBack(pane.Capture());
}

// Without --keys, standard input and standard output must be the terminal: nothing is
// drawn into a file, and the terminal stays as it was.
TEST(TerminalFaults, NoTerminalOnStandardInputOrOutputIsRefusedWithCodeTwo) {
  if (!HaveTmux()) GTEST_SKIP() << "tmux is not installed";
  ScratchFolder folder("notatty");
  const std::string file = folder / "out.txt";
  for (const std::string& redirection : {"> '" + file + "'", std::string("< /dev/null")}) {
    SCOPED_TRACE(redirection);
    TmuxPane pane(80, 25, ProgramScript(kTerminal, redirection));
    ASSERT_TRUE(pane.WaitFor("tty-modes=")) << pane.Capture();
    const std::string after = pane.Capture();
    EXPECT_NE(after.find("talpore: senza --keys il programma va usato da un terminale"),
              std::string::npos)
        << after;
    EXPECT_NE(after.find("talpore-exit=2"), std::string::npos) << after;
    ExpectTerminalGivenBack(after);
  }
  std::stringstream drawn;
  drawn << std::ifstream(file).rdbuf();
  EXPECT_EQ(drawn.str(), "");
}

// The banner's magenta background as each terminal gets it, or a refusal.
TEST(TerminalFaults, ColoursFollowWhatTheTerminalAnnounces) {
  if (!HaveTmux()) GTEST_SKIP() << "tmux is not installed";
  const struct {
    const char* environment;
    const char* banner;  // the background sequence of row 1, or the refusal
  } cases[] = {
      {"TERM=xterm-256color COLORTERM=truecolor", "\x1b[48;2;170;0;170m"},
      {"TERM=xterm-256color COLORTERM=24bit", "\x1b[48;2;170;0;170m"},
      {"-u COLORTERM TERM=xterm-256color", "\x1b[48;5;127m"},
      {"TERM=xterm COLORTERM=yes", "\x1b[48;5;127m"},
      {"TERM=linux COLORTERM=truecolor", "\x1b[45m"},
      {"TERM=dumb", "talpore: il terminale (TERM=dumb) non sa disegnare"},
      {"-u TERM", "talpore: il terminale (TERM=non impostata)"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.environment);
    TmuxPane pane(80, 25, ProgramScript(c.environment));
    const bool refused = c.banner[0] != '\x1b';
    if (refused) {
      ASSERT_TRUE(pane.WaitFor("tty-modes=")) << pane.Capture();
      EXPECT_NE(pane.Capture().find(c.banner), std::string::npos) << pane.Capture();
      EXPECT_NE(pane.Capture().find("talpore-exit=2"), std::string::npos) << pane.Capture();
      ExpectTerminalGivenBack(pane.Capture());
      continue;
    }
    ASSERT_TRUE(pane.WaitFor(kPrompt)) << pane.Capture();
    const std::string firstRow = PaneLines(pane.Capture(true)).at(0);
    EXPECT_NE(firstRow.find(c.banner), std::string::npos) << firstRow;
    pane.SendKeys("0 Enter");
    EXPECT_TRUE(pane.WaitFor("talpore-exit=0")) << pane.Capture();
  }
}

// A second terminal (a pty of the test's own) as standard output: once the test closes
// its side, every write fails (EIO), the way a screen that went away fails.
class VanishingScreen {
 public:
  VanishingScreen() {
    // Close-on-exec, or the tmux server started later would hold it open for ever.
    master_ = ::posix_openpt(O_RDWR | O_NOCTTY | O_CLOEXEC);
    if (master_ < 0 || ::grantpt(master_) != 0 || ::unlockpt(master_) != 0) return;
    const winsize size{25, 80, 0, 0};
    ::ioctl(master_, TIOCSWINSZ, &size);
    path_ = ::ptsname(master_);
    // The slave stays open here too, so that its end is not hung up before the program
    // opens it; the reader keeps the pty's buffer from filling.
    slave_ = ::open(path_.c_str(), O_RDWR | O_NOCTTY | O_CLOEXEC);
    reader_ = std::thread([this] {
      char buffer[4096];
      while (!stop_) {
        pollfd in{master_, POLLIN, 0};
        if (::poll(&in, 1, 50) <= 0) continue;
        const ssize_t n = ::read(master_, buffer, sizeof buffer);
        if (n <= 0) break;
        const std::lock_guard<std::mutex> lock(mutex_);
        shown_.append(buffer, std::size_t(n));
      }
    });
  }
  ~VanishingScreen() {
    Vanish();
    if (slave_ >= 0) ::close(slave_);
  }
  const std::string& path() const { return path_; }
  std::string Shown() {
    const std::lock_guard<std::mutex> lock(mutex_);
    return shown_;
  }
  void Vanish() {
    stop_ = true;
    if (reader_.joinable()) reader_.join();
    if (master_ >= 0) ::close(master_);
    master_ = -1;
  }

 private:
  int master_ = -1;
  int slave_ = -1;
  std::string path_;
  std::thread reader_;
  std::atomic<bool> stop_{false};
  std::mutex mutex_;
  std::string shown_;
};

TEST(TerminalFaults, AScreenThatCanNoLongerBeWrittenEndsTheRunWithItsReasonAndCodeOne) {
  if (!HaveTmux()) GTEST_SKIP() << "tmux is not installed";
  VanishingScreen screen;
  ASSERT_FALSE(screen.path().empty());
  TmuxPane pane(80, 25, ProgramScript(kTerminal, "> " + screen.path()));
  for (int i = 0; i < 300 && screen.Shown().find("Comunica") == std::string::npos; ++i) {
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
  }
  ASSERT_NE(screen.Shown().find("Comunica"), std::string::npos);
  screen.Vanish();
  pane.SendKeys("1");  // the echo is the next write
  ASSERT_TRUE(pane.WaitFor("tty-modes=")) << pane.Capture();
  const std::string after = pane.Capture();
  EXPECT_NE(after.find("talpore: impossibile scrivere sullo standard output: Input/output error"),
            std::string::npos)
      << after;
  EXPECT_NE(after.find("talpore-exit=1"), std::string::npos) << after;
  ExpectTerminalGivenBack(after);
}

}  // namespace
}  // namespace talpore
