#include "platform/sdl_window.h"

#include <poll.h>
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "platform/chart_cursor.h"
#include "platform/cursor_wait.h"
#include "platform/readout_strip.h"
#include "platform/sdl_library.h"
#include "platform/terminal_signals.h"
#include "platform/vga_palette.h"

namespace talpore {
namespace {

constexpr int kW = Framebuffer::kWidth;
constexpr int kH = Framebuffer::kHeight;
constexpr Uint32 kEventWaitMs = 50;
constexpr Uint32 kShownAfterMs = 1000;  // when no expose event ever comes
constexpr int kTitleBarAllowance = 64;

// Owns everything SDL gave out, so an exception from the caller's side cleans up too.
struct SdlSession {
  const SdlLibrary& api;
  SDL_Window* window = nullptr;
  SDL_Renderer* renderer = nullptr;
  SDL_Texture* texture = nullptr;
  bool video = false;
  ~SdlSession() {
    if (texture) api.DestroyTexture(texture);
    if (renderer) api.DestroyRenderer(renderer);
    if (window) api.DestroyWindow(window);
    if (video) api.QuitSubSystem(SDL_INIT_VIDEO);
    api.Quit();
  }
};

int ScaleFactor(const SdlLibrary& api, int height) {
  SDL_Rect usable;
  if (api.GetDisplayUsableBounds(0, &usable) != 0) return 1;
  return std::max(1, std::min(usable.w / kW, (usable.h - kTitleBarAllowance) / height));
}

// Palette indices, 640 wide, into the texture.
bool Upload(SdlSession& sdl, const std::uint8_t* indices, int height) {
  std::vector<Uint32> pixels(std::size_t(kW) * height);
  for (std::size_t i = 0; i < pixels.size(); ++i) {
    const Rgb c = kVgaPalette[indices[i] & 0x0F];
    pixels[i] = 0xFF000000u | (Uint32(c.r) << 16) | (Uint32(c.g) << 8) | c.b;
  }
  return sdl.api.UpdateTexture(sdl.texture, nullptr, pixels.data(), kW * sizeof(Uint32)) == 0;
}

// The picture is 640 wide and `height` high: the chart, and with a cursor its strip.
bool OpenWindow(SdlSession& sdl, const std::uint8_t* picture, int height) {
  // The console owns INT/TERM; SDL must not turn them into window events.
  sdl.api.SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
  if (sdl.api.InitSubSystem(SDL_INIT_VIDEO) != 0) return false;
  sdl.video = true;
  const char* driver = sdl.api.GetCurrentVideoDriver();
  if (!driver || !std::strcmp(driver, "dummy") || !std::strcmp(driver, "offscreen") ||
      !std::strcmp(driver, "evdev"))
    return false;
  const int scale = ScaleFactor(sdl.api, height);
  // Hidden until its renderer is made: making one may replace the window by another, and
  // the user (or the window manager) must only ever see the one that stays.
  sdl.window = sdl.api.CreateWindow("TALPORE", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                    kW * scale, height * scale,
                                    SDL_WINDOW_HIDDEN | SDL_WINDOW_RESIZABLE);
  if (!sdl.window) return false;
  // One still picture needs no GPU; the software renderer also works over remote X. Its
  // window surface is then plain shared memory, not an OpenGL texture.
  sdl.api.SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
  sdl.renderer = sdl.api.CreateRenderer(sdl.window, -1, SDL_RENDERER_SOFTWARE);
  if (!sdl.renderer) sdl.renderer = sdl.api.CreateRenderer(sdl.window, -1, 0);
  if (!sdl.renderer) return false;
  // Whole-factor scaling with the aspect kept, also when the user resizes the window.
  sdl.api.RenderSetLogicalSize(sdl.renderer, kW, height);
  sdl.api.RenderSetIntegerScale(sdl.renderer, SDL_TRUE);
  sdl.texture = sdl.api.CreateTexture(sdl.renderer, SDL_PIXELFORMAT_ARGB8888,
                                      SDL_TEXTUREACCESS_STATIC, kW, height);
  if (!sdl.texture || !Upload(sdl, picture, height)) return false;
  sdl.api.ShowWindow(sdl.window);
  return true;
}

// The hook sees the finished picture just before it goes on screen.
void Present(SdlSession& sdl, const WindowShownHook* shown = nullptr) {
  sdl.api.SetRenderDrawColor(sdl.renderer, 0, 0, 0, 255);
  sdl.api.RenderClear(sdl.renderer);
  sdl.api.RenderCopy(sdl.renderer, sdl.texture, nullptr, nullptr);
  if (shown && *shown) (*shown)(sdl.window, sdl.renderer);
  sdl.api.RenderPresent(sdl.renderer);
}

// Typed input, or a termination signal that the console's next read acts on.
bool TerminalWantsAttention() {
  if (TerminationRequested()) return true;
  if (!::isatty(STDIN_FILENO)) return false;
  pollfd in{STDIN_FILENO, POLLIN, 0};
  return ::poll(&in, 1, 0) > 0 && (in.revents & (POLLIN | POLLHUP));
}

bool IsEnter(const SDL_Event& event) {
  return event.type == SDL_KEYDOWN &&
         (event.key.keysym.sym == SDLK_RETURN || event.key.keysym.sym == SDLK_KP_ENTER);
}

bool IsClose(const SDL_Event& event) {
  return event.type == SDL_QUIT ||
         (event.type == SDL_WINDOWEVENT && event.window.event == SDL_WINDOWEVENT_CLOSE);
}

// The cursor's keys of the window as the console would parse them from a terminal.
bool CursorKeyOf(const SDL_Event& event, Key& key) {
  if (event.type != SDL_KEYDOWN) return false;
  const bool shift = (event.key.keysym.mod & KMOD_SHIFT) != 0;
  const SDL_Keycode sym = event.key.keysym.sym;
  const auto arrow = [&](ArrowKey a) {
    key = Key{KeyKind::Arrow, 0, false, a, shift};
    return true;
  };
  switch (sym) {
    case SDLK_LEFT:
      return arrow(ArrowKey::Left);
    case SDLK_RIGHT:
      return arrow(ArrowKey::Right);
    case SDLK_UP:
      return arrow(ArrowKey::Up);
    case SDLK_DOWN:
      return arrow(ArrowKey::Down);
    default:
      break;
  }
  if (sym != SDLK_SPACE && (sym < SDLK_a || sym > SDLK_z)) return false;
  key = Key{KeyKind::Char, static_cast<char>(sym)};
  return true;
}

// Hands an event to the cursor; true when its read-out changed. A click pins the point.
bool MoveCursor(const SDL_Event& event, ChartCursor& cursor) {
  Key key;
  if (CursorKeyOf(event, key)) return ApplyCursorKey(cursor, key);
  if (event.type == SDL_MOUSEMOTION && event.motion.y < kH)
    return cursor.PointAt(event.motion.x, event.motion.y);
  if (event.type == SDL_MOUSEBUTTONDOWN && event.button.button == SDL_BUTTON_LEFT &&
      event.button.y < kH) {
    return cursor.PointAt(event.button.x, event.button.y) && cursor.Pin();
  }
  return false;
}

}  // namespace

bool DisplayConfigured() {
  for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY", "SDL_VIDEODRIVER"}) {
    const char* value = std::getenv(name);
    if (value && *value) return true;
  }
  return false;
}

WindowOutcome ShowInWindow(const Framebuffer& chart, const WindowShownHook& shown,
                           const WindowDecidedHook& decided, const WindowCursor& cursor) {
  if (!DisplayConfigured()) return WindowOutcome::NoDisplay;
  const auto decide = [&](WindowOutcome outcome) {
    if (decided) decided(outcome);
    return outcome;
  };
  const std::optional<SdlLibrary> api = LoadSdl();
  if (!api) return decide(WindowOutcome::NoDisplay);
  SdlSession sdl{*api};
  const ReadoutLog log(cursor.readoutPath);
  const Texts& texts = cursor.texts ? *cursor.texts : DefaultTexts();
  const bool open =
      cursor.cursor
          ? OpenWindow(sdl, WindowPicture(chart, *cursor.cursor, texts).data(),
                       kWindowPictureHeight)
          : OpenWindow(sdl, chart.data(), kH);
  if (!open) return decide(WindowOutcome::NoDisplay);
  Present(sdl);
  const Uint32 opened = sdl.api.GetTicks();
  bool exposed = false, announced = false;
  for (;;) {
    SDL_Event event;
    while (sdl.api.WaitEventTimeout(&event, kEventWaitMs)) {
      if (IsEnter(event)) return decide(WindowOutcome::Enter);
      if (IsClose(event)) return decide(WindowOutcome::Closed);
      if (cursor.cursor && MoveCursor(event, *cursor.cursor)) {
        log.Append(*cursor.cursor);
        if (Upload(sdl, WindowPicture(chart, *cursor.cursor, texts).data(), kWindowPictureHeight))
          Present(sdl);
      }
      if (event.type == SDL_WINDOWEVENT && (event.window.event == SDL_WINDOWEVENT_EXPOSED ||
                                            event.window.event == SDL_WINDOWEVENT_SIZE_CHANGED)) {
        exposed = true;
        Present(sdl);
      }
      if (!sdl.api.PollEvent(nullptr)) break;
    }
    if (!announced && (exposed || sdl.api.GetTicks() - opened > kShownAfterMs)) {
      announced = true;
      Present(sdl, &shown);
    }
    if (TerminalWantsAttention()) return decide(WindowOutcome::TerminalInput);
  }
}

}  // namespace talpore
