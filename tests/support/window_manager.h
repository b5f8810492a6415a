#pragma once
// What a window manager does to the program's chart window, done by a test over a client
// connection of its own: find the window by its title, ask it to close (the
// WM_DELETE_WINDOW message every window manager sends when the user clicks the close
// button), and watch it go.
#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <chrono>
#include <cstring>
#include <string>
#include <thread>

#include "tests/support/child_report.h"

namespace talpore::testing {

class WindowManagerStandIn {
 public:
  explicit WindowManagerStandIn(const std::string& display) {
    // A window may vanish between listing and asking about it; that is no error here.
    XSetErrorHandler([](Display*, XErrorEvent*) { return 0; });
    display_ = XOpenDisplay(display.c_str());
  }
  ~WindowManagerStandIn() { Disconnect(); }
  WindowManagerStandIn(const WindowManagerStandIn&) = delete;
  WindowManagerStandIn& operator=(const WindowManagerStandIn&) = delete;

  bool connected() const { return display_ != nullptr; }
  // Before the server is killed: Xlib would end the test's own process too.
  void Disconnect() {
    if (display_) XCloseDisplay(display_);
    display_ = nullptr;
  }

  // The first viewable top-level window with this title; 0 when none shows in time.
  Window WaitForWindow(const char* title, int timeoutMs = 15000) const {
    for (int waited = 0; waited < timeoutMs; waited += 20) {
      if (const Window found = Find(title)) return found;
      std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    return 0;
  }

  void Close(Window window) const {
    XEvent event{};
    event.xclient.type = ClientMessage;
    event.xclient.window = window;
    event.xclient.message_type = XInternAtom(display_, "WM_PROTOCOLS", False);
    event.xclient.format = 32;
    event.xclient.data.l[0] = static_cast<long>(XInternAtom(display_, "WM_DELETE_WINDOW", False));
    event.xclient.data.l[1] = CurrentTime;
    XSendEvent(display_, window, False, NoEventMask, &event);
    XFlush(display_);
  }

  bool WaitUntilNoWindow(const char* title, int timeoutMs = 15000) const {
    for (int waited = 0; waited < timeoutMs; waited += 20) {
      if (Find(title) == 0) return true;
      std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    return false;
  }

  bool WaitUntilGone(Window window, int timeoutMs = 15000) const {
    for (int waited = 0; waited < timeoutMs; waited += 20) {
      if (!Exists(window)) return true;
      std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    return false;
  }

 private:
  Window Find(const char* title) const {
    Window root = 0, parent = 0, *children = nullptr;
    unsigned count = 0;
    Window found = 0;
    if (!XQueryTree(display_, DefaultRootWindow(display_), &root, &parent, &children, &count))
      return 0;
    for (unsigned i = 0; i < count && found == 0; ++i) {
      XWindowAttributes attributes{};
      if (!XGetWindowAttributes(display_, children[i], &attributes) ||
          attributes.map_state != IsViewable)
        continue;
      char* name = nullptr;
      if (XFetchName(display_, children[i], &name) && name) {
        if (std::strcmp(name, title) == 0) found = children[i];
        XFree(name);
      }
    }
    if (children) XFree(children);
    return found;
  }

  bool Exists(Window window) const {
    Window root = 0, parent = 0, *children = nullptr;
    unsigned count = 0;
    bool exists = false;
    if (XQueryTree(display_, DefaultRootWindow(display_), &root, &parent, &children, &count)) {
      for (unsigned i = 0; i < count; ++i) exists = exists || children[i] == window;
      if (children) XFree(children);
    }
    return exists;
  }

  Display* display_ = nullptr;
};

// One close as the user makes it through the window manager, once the window shows:
// "closed", or what went wrong.
inline std::string CloseLikeAWindowManager(const std::string& display, const char* title) {
  return WithDeadline([&]() -> std::string {
    WindowManagerStandIn manager(display);
    if (!manager.connected()) return "no connection to " + display;
    const Window window = manager.WaitForWindow(title);
    if (window == 0) return "no window";
    manager.Close(window);
    return manager.WaitUntilGone(window) ? "closed" : "still open";
  });
}

// "gone" once no window with this title is on screen, or what went wrong.
inline std::string WaitForNoWindow(const std::string& display, const char* title) {
  return WithDeadline([&]() -> std::string {
    WindowManagerStandIn manager(display);
    if (!manager.connected()) return "no connection to " + display;
    return manager.WaitUntilNoWindow(title) ? "gone" : "still there";
  });
}

// "shown" once a window with this title is on screen, or what went wrong.
inline std::string WaitForWindowToShow(const std::string& display, const char* title) {
  return WithDeadline([&]() -> std::string {
    WindowManagerStandIn manager(display);
    if (!manager.connected()) return "no connection to " + display;
    return manager.WaitForWindow(title) != 0 ? "shown" : "no window";
  });
}

}  // namespace talpore::testing
