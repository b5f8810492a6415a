// The terminal backend on pipes: keys read through the parser, the bytes written around
// a run, and a termination signal turned into the end of the input.
#include <gtest/gtest.h>
#include <unistd.h>

#include <csignal>
#include <cstdlib>
#include <string>

#include "platform/ansi_render.h"
#include "platform/terminal.h"

namespace talpore {
namespace {

struct Pipe {
  int read = -1, write = -1;
  Pipe() {
    int fds[2];
    if (::pipe(fds) == 0) {
      read = fds[0];
      write = fds[1];
    }
  }
  ~Pipe() {
    CloseWrite();
    if (read >= 0) ::close(read);
  }
  void Send(const std::string& bytes) const {
    ASSERT_EQ(::write(write, bytes.data(), bytes.size()), static_cast<ssize_t>(bytes.size()));
  }
  void CloseWrite() {
    if (write >= 0) ::close(write);
    write = -1;
  }
  std::string Drain() const {
    std::string out;
    char buffer[65536];
    const auto n = ::read(read, buffer, sizeof buffer);
    if (n > 0) out.assign(buffer, static_cast<std::size_t>(n));
    return out;
  }
};

TEST(FdKeySource, ReadsKeysUntilTheEndOfTheStream) {
  Pipe pipe;
  pipe.Send("1\r\n\x1b[A\x7f");
  pipe.Send("2");
  pipe.CloseWrite();
  FdKeySource keys(pipe.read, nullptr);
  EXPECT_EQ(keys.NextKey().byte, '1');
  EXPECT_EQ(keys.NextKey().kind, KeyKind::Enter);
  EXPECT_EQ(keys.NextKey().kind, KeyKind::Backspace);
  EXPECT_EQ(keys.NextKey().byte, '2');
  for (int i = 0; i < 2; ++i) {
    const Key end = keys.NextKey();
    EXPECT_EQ(end.kind, KeyKind::End);
    EXPECT_FALSE(end.interrupted);
  }
}

TEST(TerminalScreen, WritesTheScreenAndGivesTheTerminalBack) {
  Pipe out;
  TerminalScreen screen(out.write, -1);
  ScreenGrid grid;
  screen.Present(grid);  // before Start nothing is written
  screen.Start();
  EXPECT_EQ(out.Drain(), EnterTerminalSequence());
  grid.set(1, 1, Cell{U'A', 14, 5});
  screen.OnWait(grid);
  const std::string clear = "\x1b[0m\x1b[2J";
  EXPECT_EQ(out.Drain(), clear + RenderFrame(nullptr, grid, ColourMode::TrueColour));
  ScreenGrid next = grid;
  next.set(2, 1, Cell{U'B', 14, 5});
  screen.OnEcho(next);
  EXPECT_EQ(out.Drain(), RenderFrame(&grid, next, ColourMode::TrueColour));
  screen.Remeasure();  // after a resize everything is drawn again
  EXPECT_EQ(out.Drain(), clear + RenderFrame(nullptr, next, ColourMode::TrueColour));
  screen.Stop();
  EXPECT_EQ(out.Drain(), LeaveTerminalSequence());
  screen.Stop();
  out.CloseWrite();
  EXPECT_EQ(out.Drain(), "");  // restoring twice writes nothing more
}

// The exit code tells whether a SIGTERM during the wait ended the input as interrupted.
[[noreturn]] void WaitThroughATerminationSignal() {
  Pipe in;
  Pipe out;
  TerminalScreen screen(out.write, -1);
  screen.Start();
  FdKeySource keys(in.read, &screen);
  std::raise(SIGTERM);
  const Key key = keys.NextKey();
  screen.Stop();
  std::_Exit(key.kind == KeyKind::End && key.interrupted ? 7 : 8);
}

// In a child process, since a termination request stays for the process's lifetime.
TEST(TerminalSignals, TerminationWhileWaitingEndsTheInputAsInterrupted) {
  EXPECT_EXIT(WaitThroughATerminationSignal(), ::testing::ExitedWithCode(7), "");
}

}  // namespace
}  // namespace talpore
