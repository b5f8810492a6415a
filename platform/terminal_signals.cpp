#include "platform/terminal_signals.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <exception>

namespace talpore {
namespace {

// State a signal handler may touch must be reachable without arguments.
volatile std::sig_atomic_t terminationSignal = 0;
volatile std::sig_atomic_t resizeRequested = 0;
volatile std::sig_atomic_t redrawRequested = 0;
volatile std::sig_atomic_t suspendRequested = 0;
volatile std::sig_atomic_t continued = 0;
volatile std::sig_atomic_t restorePending = 0;
int wakePipe[2] = {-1, -1};
int restoreOutFd = -1;
int restoreInFd = -1;
bool haveModes = false;
termios savedModes{};
termios rawModes{};
char restoreBytes[128];
std::size_t restoreLength = 0;
char reenterBytes[128];
std::size_t reenterLength = 0;
char internalErrorBytes[256];
std::size_t internalErrorLength = 0;

constexpr int kTerminationSignals[] = {SIGINT, SIGTERM, SIGHUP};
constexpr int kFatalSignals[] = {SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGABRT};

void Wake() {
  if (wakePipe[1] >= 0) {
    const char byte = 0;
    [[maybe_unused]] const auto ignored = ::write(wakePipe[1], &byte, 1);
  }
}

void WriteAll(const char* bytes, std::size_t length) {
  std::size_t done = 0;
  while (done < length) {
    const auto n = ::write(restoreOutFd, bytes + done, length - done);
    if (n <= 0) break;
    done += static_cast<std::size_t>(n);
  }
}

// The screen and the tty modes as they were before the run, without disarming the restore.
void GiveTerminalBack() {
  WriteAll(restoreBytes, restoreLength);
  if (haveModes) ::tcsetattr(restoreInFd, TCSANOW, &savedModes);
}

// The modes first: continued in the background, tcsetattr stops the process (SIGTTOU)
// before anything is drawn over the shell's screen.
void TakeTerminalAgain() {
  if (haveModes) ::tcsetattr(restoreInFd, TCSANOW, &rawModes);
  WriteAll(reenterBytes, reenterLength);
}

void OnTermination(int signal) {
  // A second request means the program did not get back to its input loop: leave now.
  if (terminationSignal != 0) {
    RestoreTerminalNow();
    ::_exit(128 + signal);
  }
  terminationSignal = signal;
  Wake();
}

void OnResize(int) {
  resizeRequested = 1;
  Wake();
}

// Stopping needs the terminal given back first, which the input loop does (a handler
// would interrupt a frame half written).
void OnSuspend(int) {
  suspendRequested = 1;
  Wake();
}

void OnContinue(int) {
  continued = 1;
  Wake();
}

void OnFatal(int signal) {
  RestoreTerminalNow();
  std::signal(signal, SIG_DFL);
  std::raise(signal);
}

void OnTerminate() {
  RestoreTerminalNow();
  [[maybe_unused]] const auto ignored =
      ::write(STDERR_FILENO, internalErrorBytes, internalErrorLength);
  std::abort();
}

void Handle(int signal, void (*handler)(int)) {
  struct sigaction action {};
  action.sa_handler = handler;
  sigemptyset(&action.sa_mask);
  action.sa_flags = 0;  // no SA_RESTART: a blocked read must return to see the flag
  sigaction(signal, &action, nullptr);
}

std::size_t CopyBytes(std::string_view from, char* to, std::size_t capacity) {
  const std::size_t length = std::min(from.size(), capacity);
  std::memcpy(to, from.data(), length);
  return length;
}

}  // namespace

void InstallTerminalSignals(const TerminalModes& modes) {
  restoreOutFd = modes.outFd;
  restoreInFd = modes.inFd;
  haveModes = modes.saved != nullptr && modes.raw != nullptr;
  if (haveModes) {
    savedModes = *modes.saved;
    rawModes = *modes.raw;
  }
  restoreLength = CopyBytes(modes.restore, restoreBytes, sizeof restoreBytes);
  reenterLength = CopyBytes(modes.reenter, reenterBytes, sizeof reenterBytes);
  internalErrorLength =
      CopyBytes(modes.internalError, internalErrorBytes, sizeof internalErrorBytes);
  if (wakePipe[0] < 0 && ::pipe(wakePipe) == 0) {
    for (int fd : wakePipe) {
      ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) | O_NONBLOCK);
      ::fcntl(fd, F_SETFD, FD_CLOEXEC);
    }
  }
  restorePending = 1;
  for (int signal : kTerminationSignals) Handle(signal, OnTermination);
  Handle(SIGWINCH, OnResize);
  Handle(SIGTSTP, OnSuspend);
  Handle(SIGCONT, OnContinue);
  for (int signal : kFatalSignals) Handle(signal, OnFatal);
  std::signal(SIGPIPE, SIG_IGN);  // a vanished reader makes writes fail, not kill us
  std::set_terminate(OnTerminate);
  static bool atexitInstalled = false;
  if (!atexitInstalled) {
    std::atexit(RestoreTerminalNow);
    atexitInstalled = true;
  }
}

void RestoreTerminalNow() {
  if (!restorePending) return;
  restorePending = 0;
  GiveTerminalBack();
}

bool TerminationRequested() { return terminationSignal != 0; }

int TerminationSignal() { return terminationSignal; }

bool TakeResizeRequest() {
  if (!resizeRequested) return false;
  resizeRequested = 0;
  return true;
}

bool TakeRedrawRequest() {
  if (!redrawRequested) return false;
  redrawRequested = 0;
  return true;
}

bool SuspendIfRequested() {
  if (suspendRequested) {
    suspendRequested = 0;
    if (restorePending) GiveTerminalBack();
    // The default action stops the process; it returns here once continued.
    std::signal(SIGTSTP, SIG_DFL);
    std::raise(SIGTSTP);
    Handle(SIGTSTP, OnSuspend);
    continued = 1;
  }
  if (!continued) return false;
  // Also after a stop from outside (SIGSTOP): the shell may have set its own modes.
  continued = 0;
  if (restorePending) TakeTerminalAgain();
  redrawRequested = 1;
  return true;
}

void ForgetTerminalSignals() {
  restorePending = 0;
  for (int signal : kTerminationSignals) std::signal(signal, SIG_DFL);
  for (int signal : kFatalSignals) std::signal(signal, SIG_DFL);
  for (int signal : {SIGWINCH, SIGTSTP, SIGCONT}) std::signal(signal, SIG_DFL);
  for (int& fd : wakePipe) {
    if (fd >= 0) ::close(fd);
    fd = -1;
  }
}

int SignalWakeFd() { return wakePipe[0]; }

void DrainSignalWake() {
  char buffer[64];
  while (wakePipe[0] >= 0 && ::read(wakePipe[0], buffer, sizeof buffer) > 0) {
  }
}

}  // namespace talpore
