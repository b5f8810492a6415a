#pragma once
// A framebuffer as a 640x480 PNG with the 16-colour VGA palette (4-bit indexed).
#include <cstdio>
#include <string>

#include "platform/framebuffer.h"

namespace talpore {

// False when the file cannot be created or written; a partial regular file is removed.
bool WritePng(const std::string& path, const Framebuffer& frame);
// Writes to an open file, which stays open.
bool WritePng(std::FILE* file, const Framebuffer& frame);

}  // namespace talpore
