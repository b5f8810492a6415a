#pragma once
// Files written whole or not at all: to a temporary name in the same folder, then
// renamed over the final one.
#include <string>
#include <string_view>

#include "platform/framebuffer.h"

namespace talpore {

// Creates the folder (and its parents) when missing; false when it cannot be made.
bool MakeFolder(const std::string& path);

// False, with nothing left behind, when the file could not be written.
bool WriteTextFile(const std::string& path, std::string_view text);
bool WritePngFile(const std::string& path, const Framebuffer& frame);

}  // namespace talpore
