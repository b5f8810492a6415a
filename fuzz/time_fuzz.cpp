// Time responses of arbitrary systems to arbitrary inputs, through the program's own
// dialogues: the residues, the partial-fraction screens, the oscillogram and the table
// of values. Every screen and chart is checked as it is shown, the residues after the run.
#include <fuzzer/FuzzedDataProvider.h>

#include <cstdint>

#include "fuzz/key_script.h"
#include "fuzz/model_checks.h"
#include "fuzz/program_rig.h"

namespace {

using talpore::fuzz::KeyScript;

void ChooseInput(KeyScript& script) {
  script.Choice(1);
  const int kind = script.Pick(1, 3);
  script.Choice(kind);
  if (kind == 3) {
    script.Line(script.PositiveReal());
    script.Line(script.PositiveReal());
  }
}

void TimeResponse(KeyScript& script) {
  script.Choice(script.Flip() ? 4 : 5);
  const int actions = script.Pick(1, 4);
  for (int i = 0; i < actions; ++i) {
    switch (script.Pick(0, 2)) {
      case 0:
        ChooseInput(script);
        break;
      case 1:
        // One key a page of fractions.
        script.Choice(2);
        for (int page = 0; page < 4; ++page) script.Line("");
        break;
      default:
        script.Choice(3);
        script.Line(script.PositiveReal());
        script.Line("");  // the chart
        for (int page = 0; page < 3; ++page) script.Line(script.Flip() ? "S" : "N");
        break;
    }
  }
  script.Choice(0);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* bytes, std::size_t size) {
  FuzzedDataProvider data(bytes, size);
  KeyScript script(data);
  script.EnterSystem();
  // The input first, so that most runs reach the residues.
  script.Choice(script.Flip() ? 4 : 5);
  ChooseInput(script);
  script.Choice(3);
  script.Line(script.PositiveReal());
  script.Line("");
  script.Line("N");
  script.Choice(0);
  while (!script.Exhausted()) TimeResponse(script);
  talpore::fuzz::ProgramRig rig(script.Finish());
  rig.Run();
  talpore::fuzz::CheckTimeResults(*rig.model);
  return 0;
}
