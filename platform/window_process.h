#pragma once
// The chart window, run in a child process so that the window system cannot end or
// disturb the session.
#include <functional>

#include "platform/framebuffer.h"
#include "platform/sdl_window.h"

namespace talpore {

// Shows the chart in a window opened by a child process and waits, as ShowInWindow does,
// for Enter or a close in the window, typed input, a termination signal, or a suspension
// (served here: the window stays open while the program is stopped). When the window
// could not be opened, or the window system failed while it was open (the X server went
// away), the outcome is NoDisplay. The child's standard streams go to /dev/null: nothing
// the window system prints reaches the text screen. The hook runs in the child;
// `resumed` is called after a suspension, once the terminal is the program's again.
// A cursor, if given, lives on in the child: its moves and pins end with the window.
WindowOutcome ShowInWindowProcess(const Framebuffer& chart, const WindowShownHook& shown = {},
                                  const std::function<void()>& resumed = {},
                                  const WindowCursor& cursor = {});

}  // namespace talpore
