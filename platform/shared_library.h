#pragma once
// A shared library opened at run time, so that a run which never needs it does not pay
// for loading it. Opened libraries stay loaded for the rest of the process (unloading a
// window system's libraries is not safe, and reopening is cheap).
#include <initializer_list>

namespace talpore {

class SharedLibrary {
 public:
  // The first of `names` (sonames, most specific first) that loads; !Loaded() if none.
  explicit SharedLibrary(std::initializer_list<const char*> names);
  bool Loaded() const { return handle_ != nullptr; }
  // Sets `function` to the library's symbol `name`; false when there is none.
  template <typename Function>
  bool Find(const char* name, Function& function) const {
    function = reinterpret_cast<Function>(Symbol(name));
    return function != nullptr;
  }

 private:
  void* Symbol(const char* name) const;
  void* handle_ = nullptr;
};

}  // namespace talpore
