// Frequency responses of arbitrary systems over arbitrary ranges, through the program's
// own dialogues: the range with its refusals, the table of values and the four charts.
// Every screen and chart is checked as it is shown.
#include <fuzzer/FuzzedDataProvider.h>

#include <cstdint>
#include <string>

#include "fuzz/key_script.h"
#include "fuzz/program_rig.h"

namespace {

using talpore::fuzz::KeyScript;

void Range(KeyScript& script) {
  // Typed as the prompt suggests, 1E±exp, or as any other number.
  script.Line(script.Flip() ? "1E" + std::to_string(script.Pick(-12, 12)) : script.Real());
  script.Choice(script.Pick(0, 7));
}

void FrequencyResponse(KeyScript& script) {
  script.Choice(script.Flip() ? 2 : 3);
  const int views = script.Pick(1, 3);
  for (int i = 0; i < views; ++i) {
    const bool charts = script.Flip();
    script.Choice(charts ? 1 : 2);
    Range(script);
    if (charts) {
      script.Line("");
    } else {
      for (int page = 0; page < 16; ++page) script.Line(script.Pick(0, 3) ? "S" : "N");
    }
  }
  script.Choice(0);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* bytes, std::size_t size) {
  FuzzedDataProvider data(bytes, size);
  KeyScript script(data);
  script.EnterSystem();
  do FrequencyResponse(script);
  while (!script.Exhausted());
  talpore::fuzz::ProgramRig rig(script.Finish());
  rig.Run();
  return 0;
}
