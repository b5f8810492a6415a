#pragma once
// Signals of an interactive run. The handlers only set flags and wake the input loop
// through a pipe; the one thing they do themselves is write the precomputed restore
// bytes and reset the tty modes, which is safe inside a handler.
#include <termios.h>

#include <string_view>

namespace talpore {

// Arms the restore (bytes for outFd, modes for inFd when `saved` is given) and installs
// the handlers: INT/TERM/HUP request termination, WINCH a resize, fatal signals and
// std::terminate restore the terminal before the program dies; atexit restores too.
void InstallTerminalSignals(int outFd, int inFd, const termios* saved, std::string_view restore);
// Restores the terminal once; later calls do nothing. Async-signal-safe.
void RestoreTerminalNow();

bool TerminationRequested();
// True once per resize since the last call.
bool TakeResizeRequest();
// The read end of the wake pipe (-1 before installation), and emptying it.
int SignalWakeFd();
void DrainSignalWake();

}  // namespace talpore
