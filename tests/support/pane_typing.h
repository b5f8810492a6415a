#pragma once
// Typing whole lines into the program's pane, and telling when it waits at a menu.
#include <string>
#include <vector>

#include "tests/support/tmux_pane.h"

namespace talpore::testing {

inline void TypeLines(const TmuxPane& pane, const std::vector<std::string>& lines) {
  for (const std::string& line : lines) {
    pane.Run("send-keys -t e2e -l '" + line + "'");
    pane.SendKeys("Enter");
  }
}

// The text screen waits at a menu prompt, nothing typed after it.
inline bool AtPrompt(const std::string& screen) {
  const std::vector<std::string> rows = PaneLines(screen);
  return !rows.empty() && rows.back() == "Comunica la tua scelta :";
}

}  // namespace talpore::testing
