#pragma once
// SDL2 opened at run time, only when a window is about to open: a run that shows no
// window (the batch command, --version) loads no window, sound or display library.
#include <SDL.h>

#include <optional>

namespace talpore {

#define TALPORE_SDL_FUNCTIONS(X)                                                              \
  X(SetHint) X(InitSubSystem) X(QuitSubSystem) X(Quit) X(GetCurrentVideoDriver)              \
  X(GetDisplayUsableBounds) X(CreateWindow) X(DestroyWindow) X(ShowWindow) X(CreateRenderer) \
  X(DestroyRenderer) X(RenderSetLogicalSize) X(RenderSetIntegerScale) X(CreateTexture)       \
  X(DestroyTexture) X(UpdateTexture) X(SetRenderDrawColor) X(RenderClear) X(RenderCopy)      \
  X(RenderPresent) X(WaitEventTimeout) X(PollEvent) X(GetTicks)

// The SDL functions the window uses, by their names without the SDL_ prefix.
struct SdlLibrary {
#define TALPORE_SDL_POINTER(name) decltype(&SDL_##name) name = nullptr;
  TALPORE_SDL_FUNCTIONS(TALPORE_SDL_POINTER)
#undef TALPORE_SDL_POINTER
};

// The library's functions, or nothing when it or one of them cannot be found. The library
// stays loaded for the rest of the process: unloading the window system's libraries is
// not safe.
std::optional<SdlLibrary> LoadSdl();

}  // namespace talpore
