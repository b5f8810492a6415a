#pragma once
// The whole program in process, as main builds it for a scripted run, with the checks of
// fuzz_checks.h watching every screen and every chart.
#include <cstddef>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string_view>

#include "fuzz/fuzz_checks.h"
#include "model/system_model.h"
#include "numeric/random_source.h"
#include "platform/console.h"
#include "platform/graphics.h"
#include "platform/keys.h"
#include "screens/session.h"
#include "shell/main_loop.h"

namespace talpore::fuzz {

// The keys of the script, then the end of the input after `budget` keys at most, so
// that every run ends even when a screen keeps asking again.
class BudgetedKeys final : public KeySource {
 public:
  BudgetedKeys(std::string_view bytes, std::size_t budget) : keys_(bytes), budget_(budget) {}
  Key NextKey() override { return taken_++ < budget_ ? keys_.NextKey() : Key{}; }

 private:
  ScriptedKeys keys_;
  std::size_t budget_;
  std::size_t taken_ = 0;
};

constexpr std::size_t kKeyBudget = 20000;

struct ProgramRig {
  // TALPORE_FUZZ_KEYS=1 prints the keys of the run, so a finding of a structured target
  // can be replayed with `talpore --keys`.
  explicit ProgramRig(std::string_view keyBytes) : keys(keyBytes, kKeyBudget) {
    if (std::getenv("TALPORE_FUZZ_KEYS") != nullptr)
      std::fprintf(stderr, "--- keys ---\n%.*s--- end of keys ---\n", int(keyBytes.size()),
                   keyBytes.data());
  }

  // Runs the main loop until its answer 0 or the end of the keys; returns whether it
  // ended by the menu. Any other way out (an exception, a crash) is a finding.
  bool Run() {
    bool finished = false;
    try {
      if (RunMainLoop(session) != 0) Fail("the main loop ended with a code other than 0");
      finished = true;
    } catch (const InputEnded&) {
    }
    CheckScreen(console.grid());
    return finished;
  }

  BudgetedKeys keys;
  ScreenChecker checker;
  Console console{keys, &checker};
  CheckedChartDisplay display;
  Graphics graphics{display, console};
  std::unique_ptr<SystemModel> model = std::make_unique<SystemModel>();
  // A fixed seed: a finding must replay the same way.
  FixedSeedRandom random{20261224};
  Session session{*model, console, graphics, random};
};

}  // namespace talpore::fuzz
