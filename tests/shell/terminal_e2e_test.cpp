// The real program in a real terminal (tmux): the main menu as drawn on the terminal,
// and the terminal given back as it was, after 0, after Ctrl-C, and after a resize;
// and the command line of scripted runs.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <utility>
#include <vector>

#include "tests/support/tmux_pane.h"

namespace talpore {
namespace {

using testing::CommandOutput;
using testing::HaveTmux;
using testing::PaneLines;
using testing::QuotedProgram;
using testing::TmuxPane;

// The program between two marker lines; the shell ignores Ctrl-C itself, so only the
// program's own handling is measured. Colours as a terminal announcing 24-bit colour.
std::string ProgramScript() {
  return "trap '' INT\nprintf 'before talpore\\n'\nenv TERM=xterm-256color COLORTERM=truecolor " +
         QuotedProgram() + "\necho talpore-exit=$?";
}

std::vector<std::string> Lines(const std::string& text) { return PaneLines(text); }
std::string Output(const std::string& command) { return CommandOutput(command); }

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
  TmuxPane pane(80, 25, ProgramScript());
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
  TmuxPane pane(80, 25, ProgramScript());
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
  TmuxPane pane(70, 20, ProgramScript());
  ASSERT_TRUE(pane.WaitFor("Finestra troppo piccola")) << pane.Capture();
  EXPECT_EQ(pane.Capture().find("Comunica"), std::string::npos);
  pane.Resize(80, 25);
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
      {"--keys /", 2, "'/': è una cartella"},
      {"--keys / --record /dev/null/rec", 2, "cartella"},
      // Without --keys, standard input and output must be a terminal (here: /dev/null, a pipe).
      {"", 2, "senza --keys il programma va usato da un terminale"},
      {"--record /dev/null/rec", 2, "senza --keys"},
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

// Runs the program with `args` and its stdout on a pipe nobody reads any more; returns its
// exit code and what it wrote on stderr.
std::pair<int, std::string> RunIntoAClosedPipe(const char* args) {
  int out[2], err[2];
  if (::pipe(out) != 0 || ::pipe(err) != 0) return {-1, "no pipe"};
  ::close(out[0]);
  const pid_t child = ::fork();
  if (child == 0) {
    ::dup2(out[1], STDOUT_FILENO);
    ::dup2(err[1], STDERR_FILENO);
    ::execl(TALPORE_BINARY, "talpore", args, static_cast<char*>(nullptr));
    ::_exit(127);
  }
  ::close(out[1]);
  ::close(err[1]);
  std::string message;
  char buffer[512];
  for (ssize_t n; (n = ::read(err[0], buffer, sizeof buffer)) > 0;) message.append(buffer, n);
  ::close(err[0]);
  int status = 0;
  ::waitpid(child, &status, 0);
  return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, message};
}

// A write that fails is said on stderr, with code 1, never lost in silence (nor ended by
// SIGPIPE).
TEST(ProgramOptions, AFailedWriteOnStandardOutputEndsWithItsReasonAndCodeOne) {
  const struct {
    const char* redirection;
    const char* reason;
  } cases[] = {{">/dev/full", "No space left on device"}, {">&-", "Bad file descriptor"}};
  for (const auto& c : cases) {
    const std::string output =
        Output(QuotedProgram() + " --help 2>&1 " + c.redirection + "; echo \"exit=$?\"");
    EXPECT_NE(output.find("talpore: impossibile scrivere sullo standard output: " +
                          std::string(c.reason)),
              std::string::npos)
        << c.redirection << "\n"
        << output;
    EXPECT_NE(output.find("exit=1"), std::string::npos) << c.redirection << "\n" << output;
  }
  const auto [code, message] = RunIntoAClosedPipe("--help");
  EXPECT_EQ(code, 1) << message;
  EXPECT_NE(message.find("impossibile scrivere sullo standard output: Broken pipe"),
            std::string::npos)
      << message;
}

// Root reads any file, so this one only says something for other users.
TEST(ProgramOptions, AnUnreadableKeysFileIsAUsageError) {
  if (::geteuid() == 0) GTEST_SKIP() << "root can read a file without read permission";
  testing::ScratchFolder folder("unreadable");
  const std::string keys = folder / "keys.txt";
  std::ofstream(keys) << "0\n";
  std::filesystem::permissions(keys, std::filesystem::perms::none);
  const std::string output =
      Output(QuotedProgram() + " --keys '" + keys + "' </dev/null 2>&1; echo \"exit=$?\"");
  EXPECT_NE(output.find("impossibile leggere i tasti da '" + keys + "': Permission denied"),
            std::string::npos)
      << output;
  EXPECT_NE(output.find("exit=2"), std::string::npos) << output;
}

}  // namespace
}  // namespace talpore
