#include "platform/terminal.h"

#include <poll.h>
#include <sys/ioctl.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>

#include "platform/terminal_signals.h"

namespace talpore {
namespace {

struct TerminalSize {
  int columns = ScreenGrid::kColumns;
  int rows = ScreenGrid::kRows;
};

// A descriptor that is no terminal (output to a file) is taken to be big enough.
TerminalSize Measure(int fd) {
  winsize size{};
  if (::ioctl(fd, TIOCGWINSZ, &size) != 0 || size.ws_col == 0 || size.ws_row == 0) return {};
  return {size.ws_col, size.ws_row};
}

bool Fits(TerminalSize size) {
  return size.columns >= ScreenGrid::kColumns && size.rows >= ScreenGrid::kRows;
}

// How long a terminal gets to honour the request for 80x25 before the notice shows.
constexpr int kResizeWaitMs = 300;

// The console does the line editing, so the tty passes every byte at once and echoes
// nothing; Ctrl-C still raises SIGINT and Ctrl-Z SIGTSTP (the input loop gives the
// terminal back before stopping), while Ctrl-\ is disabled because it would dump the
// program with the terminal still in raw mode.
termios RawModes(termios modes) {
  modes.c_lflag &= ~(ICANON | ECHO | IEXTEN);
  modes.c_iflag &= ~(ICRNL | INLCR | IGNCR | IXON | ISTRIP);
  modes.c_cc[VMIN] = 1;
  modes.c_cc[VTIME] = 0;
  modes.c_cc[VQUIT] = _POSIX_VDISABLE;
  return modes;
}

int MillisecondsSince(std::chrono::steady_clock::time_point start) {
  return static_cast<int>(std::chrono::duration_cast<std::chrono::milliseconds>(
                              std::chrono::steady_clock::now() - start)
                              .count());
}

}  // namespace

TerminalScreen::TerminalScreen(int outFd, int inFd, ColourMode mode, const Texts& texts)
    : outFd_(outFd), inFd_(inFd), mode_(mode), texts_(texts) {}

TerminalScreen::~TerminalScreen() { Stop(); }

void TerminalScreen::Start() {
  if (started_) return;
  rawMode_ = inFd_ >= 0 && ::isatty(inFd_) && ::tcgetattr(inFd_, &savedModes_) == 0;
  const termios raw = RawModes(savedModes_);
  const std::string leave = LeaveTerminalSequence();
  const std::string enter = EnterTerminalSequence();
  InstallTerminalSignals(
      {outFd_, inFd_, rawMode_ ? &savedModes_ : nullptr, rawMode_ ? &raw : nullptr, leave, enter,
       texts_(TextId::InternalError)});
  if (rawMode_) ::tcsetattr(inFd_, TCSANOW, &raw);
  started_ = true;
  Write(enter);
}

void TerminalScreen::Stop() {
  if (!started_) return;
  started_ = false;
  RestoreTerminalNow();
}

void TerminalScreen::Write(const std::string& bytes) const {
  std::size_t done = 0;
  while (done < bytes.size()) {
    const auto n = ::write(outFd_, bytes.data() + done, bytes.size() - done);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) {
      pollfd out{outFd_, POLLOUT, 0};
      ::poll(&out, 1, -1);
      continue;
    }
    // Drawing blind is no use to anyone: the run ends and says why.
    if (n < 0) throw OutputFailed{errno};
    if (n == 0) throw OutputFailed{EIO};
    done += static_cast<std::size_t>(n);
  }
}

void TerminalScreen::AskForFullSize() {
  Write(ResizeRequest());
  const auto start = std::chrono::steady_clock::now();
  for (int left = kResizeWaitMs; left > 0; left = kResizeWaitMs - MillisecondsSince(start)) {
    pollfd wake{SignalWakeFd(), POLLIN, 0};
    if (::poll(&wake, 1, left) <= 0) return;
    // The flags stay set for the input loop; only the wake bytes are taken here.
    DrainSignalWake();
    if (Fits(Measure(outFd_)) || TerminationRequested()) return;
  }
}

void TerminalScreen::Present(const ScreenGrid& grid) {
  latest_ = grid;
  if (!started_) return;
  if (TakeRedrawRequest()) shownValid_ = false;
  TerminalSize size = Measure(outFd_);
  // Only at start: later, a smaller window is the user's own choice, not to be undone.
  const bool firstFrame = !firstFrameShown_;
  firstFrameShown_ = true;
  if (!Fits(size) && firstFrame) {
    AskForFullSize();
    size = Measure(outFd_);
  }
  if (!Fits(size)) {
    tooSmall_ = true;
    shownValid_ = false;
    Write(TooSmallNotice(size.columns, size.rows, texts_));
    return;
  }
  // Whatever was shown before a full redraw (the notice, or a resize's leftovers
  // beside the 80x25 area) is cleared first.
  if (!shownValid_) Write("\x1b[0m\x1b[2J");
  tooSmall_ = false;
  Write(RenderFrame(shownValid_ ? &shown_ : nullptr, grid, mode_));
  shown_ = grid;
  shownValid_ = true;
}

void TerminalScreen::Remeasure() {
  // A resize may also have disturbed what is shown: draw it all again.
  shownValid_ = false;
  Present(latest_);
}

FdKeySource::FdKeySource(int fd, TerminalScreen* screen) : fd_(fd), screen_(screen) {}

void FdKeySource::ReadAvailable() {
  char buffer[256];
  const auto n = ::read(fd_, buffer, sizeof buffer);
  if (n > 0) {
    for (const Key& key : parser_.Feed(std::string_view(buffer, static_cast<std::size_t>(n)))) {
      queue_.push_back(key);
    }
  } else if (n == 0 || (errno != EINTR && errno != EAGAIN)) {
    ended_ = true;
  }
}

Key FdKeySource::NextKey() {
  for (;;) {
    if (TerminationRequested()) return Key{KeyKind::End, 0, true};
    const bool continued = SuspendIfRequested();
    if (screen_ != nullptr && (TakeResizeRequest() || continued)) screen_->Remeasure();
    const bool waitingForSize = screen_ != nullptr && screen_->TooSmall();
    if (!queue_.empty() && !waitingForSize) {
      const Key key = queue_.front();
      queue_.pop_front();
      return key;
    }
    if (ended_ && !waitingForSize) return Key{KeyKind::End};
    pollfd fds[2] = {{ended_ ? -1 : fd_, POLLIN, 0}, {SignalWakeFd(), POLLIN, 0}};
    if (::poll(fds, 2, -1) < 0) {
      if (errno == EINTR) continue;
      ended_ = true;
      continue;
    }
    if (fds[1].revents != 0) DrainSignalWake();
    if (fds[0].revents != 0) ReadAvailable();
  }
}

}  // namespace talpore
