#pragma once
// An X server of our own (Xvfb) for the window tests; the display number comes from
// -displayfd. It is ended when it goes out of scope, also when the test fails, and what a
// killed server leaves behind (its lock file and socket) is removed.
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

namespace talpore::testing {

class VirtualScreen {
 public:
  VirtualScreen() {
    if (::access("/usr/bin/Xvfb", X_OK) != 0) return;
    int fds[2];
    if (::pipe(fds) != 0) return;
    const pid_t parent = ::getpid();
    pid_ = ::fork();
    if (pid_ == 0) {
      ::close(fds[0]);
      // Ends with the test process even when that crashes; on SIGTERM the server removes
      // its lock file and socket itself.
      ::prctl(PR_SET_PDEATHSIG, SIGTERM);
      if (::getppid() != parent) ::_exit(127);
      const int null = ::open("/dev/null", O_WRONLY);
      if (null >= 0) ::dup2(null, STDERR_FILENO);  // its start-up chatter
      const std::string fd = std::to_string(fds[1]);
      // -noreset: a server whose last client leaves resets, and a window opened during
      // the reset fails; a desktop always has other clients.
      ::execl("/usr/bin/Xvfb", "Xvfb", "-displayfd", fd.c_str(), "-screen", "0", "1024x768x24",
              "-nolisten", "tcp", "-noreset", static_cast<char*>(nullptr));
      ::_exit(127);
    }
    ::close(fds[1]);
    std::string number;
    pollfd in{fds[0], POLLIN, 0};
    char c;
    while (::poll(&in, 1, 10000) > 0 && ::read(fds[0], &c, 1) == 1 && c != '\n') number += c;
    ::close(fds[0]);
    if (!number.empty()) {
      number_ = number;
      display_ = ":" + number;
    }
  }
  ~VirtualScreen() { End(SIGTERM); }
  VirtualScreen(const VirtualScreen&) = delete;
  VirtualScreen& operator=(const VirtualScreen&) = delete;

  const std::string& display() const { return display_; }
  // The server dies at once, as a crashed or killed one does: its clients' connections break.
  void Kill() { End(SIGKILL); }

 private:
  void End(int signal) {
    if (pid_ <= 0) return;
    const pid_t killed = pid_;
    ::kill(pid_, signal);
    ::waitpid(pid_, nullptr, 0);
    pid_ = -1;
    if (number_.empty()) return;
    // Only while the lock still names our server: another may have taken the number since.
    // A server started with -displayfd may write no lock at all; its socket is then ours
    // to remove when nobody answers on it any more.
    const std::string lock = "/tmp/.X" + number_ + "-lock";
    const std::string socket = "/tmp/.X11-unix/X" + number_;
    int owner = 0;
    std::ifstream(lock) >> owner;
    if (owner != killed && (owner != 0 || Answers(socket))) return;
    std::error_code ignored;
    std::filesystem::remove(socket, ignored);
    std::filesystem::remove(lock, ignored);
  }
  static bool Answers(const std::string& path) {
    const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0) return true;  // cannot tell: leave it
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    path.copy(address.sun_path, sizeof address.sun_path - 1);
    const bool answers =
        ::connect(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) == 0;
    ::close(fd);
    return answers;
  }

  pid_t pid_ = -1;
  std::string number_;
  std::string display_;
};

}  // namespace talpore::testing
