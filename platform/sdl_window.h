#pragma once
// A 640x480 chart in an SDL2 window, scaled up by a whole factor on large screens.
#include <functional>
#include <string>

#include "platform/framebuffer.h"

struct SDL_Window;
struct SDL_Renderer;

namespace talpore {

class ChartCursor;
class Texts;

enum class WindowOutcome {
  Enter,          // Enter pressed in the window
  Closed,         // the window was closed
  TerminalInput,  // typed input or a termination signal: the caller reads a line
  NoDisplay,      // no window could be opened
};

// Called once, when the window is on screen, with the chart rendered but not yet
// presented (tests read it back from there).
using WindowShownHook = std::function<void(SDL_Window*, SDL_Renderer*)>;

// Whether a window is worth trying: DISPLAY, WAYLAND_DISPLAY or SDL_VIDEODRIVER is set.
bool DisplayConfigured();

// Shows the chart until Enter, closing, terminal input or a termination signal. No display
// is tried when neither DISPLAY, WAYLAND_DISPLAY nor SDL_VIDEODRIVER is set, nor with SDL's
// invisible drivers, where nobody could ever press Enter.
// `decided`, if given, hears the outcome as soon as it is known, before anything is torn
// down (a window process reports it there and leaves without the teardown).
using WindowDecidedHook = std::function<void(WindowOutcome)>;

// A cursor over the chart: the window's arrows, Space, letters and mouse move it, the
// window shows its marker and a read-out strip below the chart, and each new read-out is
// appended to `readoutPath` when that is not empty.
struct WindowCursor {
  ChartCursor* cursor = nullptr;
  std::string readoutPath;
  const Texts* texts = nullptr;  // of the strip's key help; the default language's if none
};

WindowOutcome ShowInWindow(const Framebuffer& chart, const WindowShownHook& shown = {},
                           const WindowDecidedHook& decided = {},
                           const WindowCursor& cursor = {});

}  // namespace talpore
