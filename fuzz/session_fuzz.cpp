// The whole program driven by an arbitrary keystroke stream: it ends by the menu or at
// the end of the keys (the budget bounds every run), never otherwise, and every screen
// and chart it shows on the way passes the checks.
#include <cstdint>
#include <string>

#include "fuzz/key_script.h"
#include "fuzz/program_rig.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* bytes, std::size_t size) {
  const std::string keys =
      talpore::fuzz::WithoutNonFiniteWords(std::string(reinterpret_cast<const char*>(bytes), size));
  talpore::fuzz::ProgramRig rig(keys);
  rig.Run();
  return 0;
}
