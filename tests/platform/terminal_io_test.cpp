// The terminal backend on pipes: keys read through the parser, the bytes written around
// a run, and a termination signal turned into the end of the input.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <sys/ioctl.h>
#include <unistd.h>

#include <atomic>
#include <csignal>
#include <cstdlib>
#include <mutex>
#include <string>
#include <thread>

#include "platform/ansi_render.h"
#include "platform/terminal.h"
#include "platform/terminal_signals.h"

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
  EXPECT_EQ(keys.NextKey().kind, KeyKind::Arrow);  // for a chart's cursor; lines drop it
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

// A pseudo-terminal of 80x24 standing for the user's terminal emulator, which, when it
// honours resize requests, becomes 80x25 on the request and tells the program so.
class EmulatedTerminal {
 public:
  explicit EmulatedTerminal(bool honoursResize, int rows = 24) : honours_(honoursResize) {
    master_ = ::posix_openpt(O_RDWR | O_NOCTTY | O_CLOEXEC);
    if (master_ < 0 || ::grantpt(master_) != 0 || ::unlockpt(master_) != 0) return;
    SetSize(80, rows);
    slave_ = ::open(::ptsname(master_), O_RDWR | O_NOCTTY | O_CLOEXEC);
    reader_ = std::thread([this] { Read(); });
  }
  ~EmulatedTerminal() {
    stop_ = true;
    if (reader_.joinable()) reader_.join();
    for (int fd : {slave_, master_})
      if (fd >= 0) ::close(fd);
  }
  int slave() const { return slave_; }
  // The user drags the window to another size.
  void SetSize(int columns, int rows) const {
    const winsize size{static_cast<unsigned short>(rows), static_cast<unsigned short>(columns), 0,
                       0};
    ::ioctl(master_, TIOCSWINSZ, &size);
  }
  // What the program wrote since the last call, once it has been quiet for a moment.
  std::string Take() {
    for (std::size_t before = Size() + 1; before != Size();) {
      before = Size();
      std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
    const std::lock_guard<std::mutex> lock(mutex_);
    std::string taken;
    taken.swap(received_);
    return taken;
  }

 private:
  std::size_t Size() {
    const std::lock_guard<std::mutex> lock(mutex_);
    return received_.size();
  }
  void Read() {
    char buffer[4096];
    while (!stop_) {
      pollfd in{master_, POLLIN, 0};
      if (::poll(&in, 1, 20) <= 0) continue;
      const ssize_t n = ::read(master_, buffer, sizeof buffer);
      if (n <= 0) return;
      const std::lock_guard<std::mutex> lock(mutex_);
      received_.append(buffer, std::size_t(n));
      if (honours_ && received_.find(ResizeRequest()) != std::string::npos && !resized_) {
        resized_ = true;
        SetSize(80, 25);
        ::kill(::getpid(), SIGWINCH);  // what the kernel does for the terminal's own programs
      }
    }
  }

  bool honours_;
  int master_ = -1, slave_ = -1;
  std::thread reader_;
  std::atomic<bool> stop_{false};
  std::mutex mutex_;
  std::string received_;
  bool resized_ = false;
};

// At the first frame only: the request, then the screen if the terminal complied, or the
// notice if it did not.
TEST(TerminalScreen, ASmallWindowIsAskedForEightyByTwentyFiveBeforeAnyNotice) {
  for (const bool honours : {true, false}) {
    SCOPED_TRACE(honours ? "honours the request" : "ignores the request");
    EmulatedTerminal terminal(honours);
    ASSERT_GE(terminal.slave(), 0);
    TerminalScreen screen(terminal.slave(), -1);
    screen.Start();
    EXPECT_EQ(terminal.Take(), EnterTerminalSequence());
    ScreenGrid grid;
    grid.set(1, 1, Cell{U'A', 14, 5});
    screen.Present(grid);
    const std::string firstFrame = terminal.Take();
    if (honours) {
      EXPECT_EQ(firstFrame, ResizeRequest() + "\x1b[0m\x1b[2J" +
                                RenderFrame(nullptr, grid, ColourMode::TrueColour));
      EXPECT_FALSE(screen.TooSmall());
    } else {
      EXPECT_EQ(firstFrame, ResizeRequest() + TooSmallNotice(80, 24));
      EXPECT_TRUE(screen.TooSmall());
      screen.Present(grid);  // asked once: the user may have chosen this size
      EXPECT_EQ(terminal.Take(), TooSmallNotice(80, 24));
    }
    screen.Stop();
    TakeResizeRequest();
  }
}

TEST(TerminalScreen, AWindowMadeSmallLaterIsNotAskedToGrow) {
  EmulatedTerminal terminal(true, 25);
  ASSERT_GE(terminal.slave(), 0);
  TerminalScreen screen(terminal.slave(), -1);
  screen.Start();
  ScreenGrid grid;
  screen.Present(grid);
  terminal.Take();
  terminal.SetSize(80, 24);
  screen.Remeasure();
  EXPECT_EQ(terminal.Take(), TooSmallNotice(80, 24));
  screen.Stop();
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
