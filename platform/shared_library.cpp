/*
 * Tries the library names in order and keeps the first handle that opens; without one, symbol
 * lookups return null.
 */
#include "platform/shared_library.h"

#include <dlfcn.h>

namespace talpore {

SharedLibrary::SharedLibrary(std::initializer_list<const char*> names) {
  for (const char* name : names) {
    handle_ = ::dlopen(name, RTLD_NOW | RTLD_LOCAL);
    if (handle_ != nullptr) return;
  }
}

void* SharedLibrary::Symbol(const char* name) const {
  return handle_ != nullptr ? ::dlsym(handle_, name) : nullptr;
}

}  // namespace talpore
