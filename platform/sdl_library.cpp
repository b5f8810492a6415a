/*
 * Opens SDL2 and fills the function table by name, giving back either the complete table or
 * nothing.
 */
#include "platform/sdl_library.h"

#include "platform/shared_library.h"

namespace talpore {

std::optional<SdlLibrary> LoadSdl() {
  const SharedLibrary library({"libSDL2-2.0.so.0", "libSDL2.so"});
  SdlLibrary sdl;
  bool complete = library.Loaded();
// After one failure the && skips the remaining lookups.
#define TALPORE_SDL_FIND(name) complete = complete && library.Find("SDL_" #name, sdl.name);
  TALPORE_SDL_FUNCTIONS(TALPORE_SDL_FIND)
#undef TALPORE_SDL_FIND
  if (!complete) return std::nullopt;
  return sdl;
}

}  // namespace talpore
