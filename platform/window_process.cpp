#include "platform/window_process.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>
#ifdef __linux__
#include <sys/prctl.h>
#endif

#include <cerrno>

#include "platform/terminal_signals.h"

namespace talpore {
namespace {

// Xlib ends the whole process when its connection breaks (its I/O error path calls exit
// even when a handler is installed, unless that handler never returns), and SDL keeps
// that default. No in-process recovery is sound after that point: Xlib and SDL hold
// state that refers to the dead connection. A child process has nothing to lose; the
// program learns the outcome from one byte on a pipe, or from the pipe closing unwritten.

char OutcomeByte(WindowOutcome outcome) {
  switch (outcome) {
    case WindowOutcome::Enter:
      return 'E';
    case WindowOutcome::Closed:
      return 'C';
    case WindowOutcome::TerminalInput:
      return 'T';
    case WindowOutcome::NoDisplay:
      break;
  }
  return 'N';
}

WindowOutcome OutcomeOf(char byte) {
  switch (byte) {
    case 'E':
      return WindowOutcome::Enter;
    case 'C':
      return WindowOutcome::Closed;
    case 'T':
      return WindowOutcome::TerminalInput;
    default:
      return WindowOutcome::NoDisplay;
  }
}

void SilenceStandardStreams() {
  const int null = ::open("/dev/null", O_RDWR);
  if (null < 0) return;
  for (int fd : {STDIN_FILENO, STDOUT_FILENO, STDERR_FILENO}) ::dup2(null, fd);
  if (null > STDERR_FILENO) ::close(null);
}

[[noreturn]] void RunWindowChild(const Framebuffer& chart, const WindowShownHook& shown,
                                 const WindowCursor& cursor, int reportFd, pid_t parent) {
  ForgetTerminalSignals();
  // Ctrl-C and Ctrl-Z go to the terminal's foreground group; they are the program's to
  // handle, not the window's.
  ::setpgid(0, 0);
#ifdef __linux__
  // A window whose program is gone would wait forever.
  ::prctl(PR_SET_PDEATHSIG, SIGKILL);
#endif
  if (::getppid() != parent) ::_exit(0);
  SilenceStandardStreams();
  // Reported before any teardown, which has nothing left to do for anyone: the server
  // destroys a window whose client has gone, and the teardown itself can trip over a
  // window already destroyed (an X error, which Xlib makes fatal by default). No exit
  // handlers either: they belong to the program (its terminal restore among them).
  const auto report = [reportFd](WindowOutcome outcome) {
    const char byte = OutcomeByte(outcome);
    [[maybe_unused]] const auto written = ::write(reportFd, &byte, 1);
    ::_exit(0);
  };
  report(ShowInWindow(chart, shown, report, cursor));
  ::_exit(0);  // not reached: report leaves
}

// The window process ends with the wait, however the wait ends (an exception included).
struct WindowChild {
  pid_t pid;
  int reportFd;
  ~WindowChild() {
    ::close(reportFd);
    ::kill(pid, SIGKILL);
    while (::waitpid(pid, nullptr, 0) < 0 && errno == EINTR) {
    }
  }
};

}  // namespace

WindowOutcome ShowInWindowProcess(const Framebuffer& chart, const WindowShownHook& shown,
                                  const std::function<void()>& resumed,
                                  const WindowCursor& cursor) {
  if (!DisplayConfigured()) return WindowOutcome::NoDisplay;
  int report[2];
  if (::pipe(report) != 0) return WindowOutcome::NoDisplay;
  ::fcntl(report[0], F_SETFD, FD_CLOEXEC);
  const pid_t parent = ::getpid();
  const pid_t child = ::fork();
  if (child == 0) {
    ::close(report[0]);
    RunWindowChild(chart, shown, cursor, report[1], parent);
  }
  ::close(report[1]);
  if (child < 0) {
    ::close(report[0]);
    return WindowOutcome::NoDisplay;
  }
  const WindowChild window{child, report[0]};
  const bool watchTerminal = ::isatty(STDIN_FILENO);
  WindowOutcome outcome = WindowOutcome::NoDisplay;
  for (;;) {
    if (TerminationRequested()) {
      outcome = WindowOutcome::TerminalInput;  // the console's next read ends the run
      break;
    }
    if (SuspendIfRequested() && resumed) resumed();
    pollfd fds[3] = {{report[0], POLLIN, 0},
                     {watchTerminal ? STDIN_FILENO : -1, POLLIN, 0},
                     {SignalWakeFd(), POLLIN, 0}};
    if (::poll(fds, 3, -1) < 0) {
      if (errno == EINTR) continue;
      break;
    }
    if (fds[2].revents != 0) DrainSignalWake();
    if (fds[0].revents != 0) {
      char byte = 0;
      ssize_t n;
      while ((n = ::read(report[0], &byte, 1)) < 0 && errno == EINTR) {
      }
      // Closed without a word: the window process died with its window system.
      outcome = n == 1 ? OutcomeOf(byte) : WindowOutcome::NoDisplay;
      break;
    }
    if (fds[1].revents & (POLLIN | POLLHUP | POLLERR)) {
      outcome = WindowOutcome::TerminalInput;
      break;
    }
  }
  return outcome;
}

}  // namespace talpore
