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
volatile std::sig_atomic_t terminationRequested = 0;
volatile std::sig_atomic_t resizeRequested = 0;
volatile std::sig_atomic_t restorePending = 0;
int wakePipe[2] = {-1, -1};
int restoreOutFd = -1;
int restoreInFd = -1;
bool haveSavedModes = false;
termios savedModes{};
char restoreBytes[128];
std::size_t restoreLength = 0;

void Wake() {
  if (wakePipe[1] >= 0) {
    const char byte = 0;
    [[maybe_unused]] const auto ignored = ::write(wakePipe[1], &byte, 1);
  }
}

void OnTermination(int) {
  // A second request means the program did not get back to its input loop: leave now.
  if (terminationRequested) {
    RestoreTerminalNow();
    ::_exit(130);
  }
  terminationRequested = 1;
  Wake();
}

void OnResize(int) {
  resizeRequested = 1;
  Wake();
}

void OnFatal(int signal) {
  RestoreTerminalNow();
  std::signal(signal, SIG_DFL);
  std::raise(signal);
}

void OnTerminate() {
  RestoreTerminalNow();
  static const char message[] = "talpore: errore interno, programma interrotto\n";
  [[maybe_unused]] const auto ignored = ::write(STDERR_FILENO, message, sizeof message - 1);
  std::abort();
}

void Handle(int signal, void (*handler)(int)) {
  struct sigaction action {};
  action.sa_handler = handler;
  sigemptyset(&action.sa_mask);
  action.sa_flags = 0;  // no SA_RESTART: a blocked read must return to see the flag
  sigaction(signal, &action, nullptr);
}

}  // namespace

void InstallTerminalSignals(int outFd, int inFd, const termios* saved, std::string_view restore) {
  restoreOutFd = outFd;
  restoreInFd = inFd;
  haveSavedModes = saved != nullptr;
  if (saved != nullptr) savedModes = *saved;
  restoreLength = std::min(restore.size(), sizeof restoreBytes);
  std::memcpy(restoreBytes, restore.data(), restoreLength);
  if (wakePipe[0] < 0 && ::pipe(wakePipe) == 0) {
    for (int fd : wakePipe) {
      ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) | O_NONBLOCK);
      ::fcntl(fd, F_SETFD, FD_CLOEXEC);
    }
  }
  restorePending = 1;
  for (int signal : {SIGINT, SIGTERM, SIGHUP}) Handle(signal, OnTermination);
  Handle(SIGWINCH, OnResize);
  for (int signal : {SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGABRT}) Handle(signal, OnFatal);
  std::signal(SIGPIPE, SIG_IGN);  // a vanished terminal makes writes fail, not kill us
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
  std::size_t done = 0;
  while (done < restoreLength) {
    const auto n = ::write(restoreOutFd, restoreBytes + done, restoreLength - done);
    if (n <= 0) break;
    done += static_cast<std::size_t>(n);
  }
  if (haveSavedModes) ::tcsetattr(restoreInFd, TCSANOW, &savedModes);
}

bool TerminationRequested() { return terminationRequested != 0; }

bool TakeResizeRequest() {
  if (!resizeRequested) return false;
  resizeRequested = 0;
  return true;
}

int SignalWakeFd() { return wakePipe[0]; }

void DrainSignalWake() {
  char buffer[64];
  while (wakePipe[0] >= 0 && ::read(wakePipe[0], buffer, sizeof buffer) > 0) {
  }
}

}  // namespace talpore
