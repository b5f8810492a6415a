#pragma once
// Signals of an interactive run. The handlers only set flags and wake the input loop
// through a pipe; the one thing they do themselves is write the precomputed restore
// bytes and reset the tty modes, which is safe inside a handler.
#include <termios.h>

#include <string_view>

namespace talpore {

// What the terminal needs to be given back, and to be taken again after a suspension.
struct TerminalModes {
  int outFd = -1;
  int inFd = -1;
  const termios* saved = nullptr;  // the modes to restore; none when inFd is no terminal
  const termios* raw = nullptr;    // the modes of the run
  std::string_view restore;        // bytes that give the screen back
  std::string_view reenter;        // bytes that take it again
  std::string_view internalError;  // the line said when the program dies of an error
};

// Arms the restore and installs the handlers: INT/TERM/HUP request termination, TSTP a
// suspension, CONT a redraw, WINCH a resize, fatal signals and std::terminate restore the
// terminal before the program dies; atexit restores too.
void InstallTerminalSignals(const TerminalModes& modes);
// Restores the terminal once; later calls do nothing. Async-signal-safe.
void RestoreTerminalNow();

bool TerminationRequested();
// The signal that asked for termination (SIGINT, SIGTERM or SIGHUP), 0 before any.
int TerminationSignal();
// True once per resize since the last call.
bool TakeResizeRequest();
// True once after the terminal may have lost what was drawn on it (a suspension ended,
// the program was continued): the next frame is drawn whole.
bool TakeRedrawRequest();
// When Ctrl-Z was pressed: gives the terminal back, stops the process as the shell
// expects, and on `fg` takes the terminal again and asks for a redraw. True if it did.
bool SuspendIfRequested();
// In a child process that must never touch the terminal: default handlers, no restore.
void ForgetTerminalSignals();
// The read end of the wake pipe (-1 before installation), and emptying it.
int SignalWakeFd();
void DrainSignalWake();

}  // namespace talpore
