#pragma once
// A test body run in a child process that reports back over a pipe.
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <functional>
#include <string>

namespace talpore::testing {

// Runs `body` in a child process and returns what it reports, or "timed out" when it has
// not finished by the deadline: a child that hangs then fails the test instead of
// hanging it, and a crash or fatal library error ends only the child.
inline std::string WithDeadline(const std::function<std::string()>& body, int timeoutMs = 30000) {
  int fds[2];
  if (::pipe(fds) != 0) return "no pipe";
  const pid_t child = ::fork();
  if (child == 0) {
    ::close(fds[0]);
    const std::string report = body();
    [[maybe_unused]] const auto written = ::write(fds[1], report.data(), report.size());
    ::_exit(0);
  }
  ::close(fds[1]);
  std::string report;
  pollfd in{fds[0], POLLIN, 0};
  char buffer[256];
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
  for (;;) {
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
                          deadline - std::chrono::steady_clock::now())
                          .count();
    if (left <= 0 || ::poll(&in, 1, static_cast<int>(left)) <= 0) {
      ::kill(child, SIGKILL);
      report = "timed out";
      break;
    }
    const ssize_t n = ::read(fds[0], buffer, sizeof buffer);
    if (n <= 0) break;
    report.append(buffer, std::size_t(n));
  }
  ::close(fds[0]);
  ::waitpid(child, nullptr, 0);
  return report;
}

}  // namespace talpore::testing
