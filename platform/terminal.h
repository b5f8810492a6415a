#pragma once
// The real terminal: the grid shown on the alternate screen, keys read raw from a file
// descriptor, everything put back as it was when the program ends, however it ends.
#include <termios.h>

#include <deque>

#include "platform/ansi_render.h"
#include "platform/console.h"
#include "platform/keys.h"

namespace talpore {

class TerminalScreen final : public ConsoleObserver {
 public:
  // outFd receives the screen; inFd (-1 when the keys come from elsewhere) is put in raw
  // mode when it is a terminal. A failed write throws OutputFailed.
  TerminalScreen(int outFd, int inFd, ColourMode mode = ColourMode::TrueColour,
                 const Texts& texts = DefaultTexts());
  ~TerminalScreen() override;
  TerminalScreen(const TerminalScreen&) = delete;
  TerminalScreen& operator=(const TerminalScreen&) = delete;

  void Start();
  void Stop();  // idempotent

  void OnWait(const ScreenGrid& grid) override { Present(grid); }
  void OnEcho(const ScreenGrid& grid) override { Present(grid); }
  void OnQuietWait(const ScreenGrid& grid) override { Present(grid); }

  void Present(const ScreenGrid& grid);
  // After a resize: the notice while too small, the whole screen again once it fits.
  void Remeasure();
  bool TooSmall() const { return tooSmall_; }

 private:
  void Write(const std::string& bytes) const;
  // At the first frame in a small window: asks the terminal for 80x25 and waits a moment
  // for it to comply.
  void AskForFullSize();

  int outFd_;
  int inFd_;
  bool started_ = false;
  bool rawMode_ = false;
  termios savedModes_{};
  ColourMode mode_ = ColourMode::TrueColour;
  const Texts& texts_;  // of the size notice
  ScreenGrid latest_;
  ScreenGrid shown_;
  bool shownValid_ = false;  // false: the terminal shows something else; redraw everything
  bool tooSmall_ = false;
  bool firstFrameShown_ = false;
};

// Keys read from a file descriptor (terminal, file or pipe) through the KeyParser.
// A termination signal ends the input as interrupted; Ctrl-Z suspends the program; while
// the terminal is too small typed keys are kept for when it fits again.
class FdKeySource final : public KeySource {
 public:
  FdKeySource(int fd, TerminalScreen* screen);
  Key NextKey() override;

 private:
  void ReadAvailable();

  int fd_;
  TerminalScreen* screen_;
  KeyParser parser_;
  std::deque<Key> queue_;
  bool ended_ = false;
};

}  // namespace talpore
