#pragma once
// Keys that enter a transfer function and open the frequency response, for screen tests.
#include <string>
#include <vector>

#include "tests/support/program_run.h"

namespace talpore::testing {

inline std::string Line(const std::string& text) { return text + "\n"; }

// Main-menu choice 1 with N and D from the highest power, and H; confirmed with S.
inline std::string EnterFunction(const std::vector<std::string>& num,
                                 const std::vector<std::string>& den, const std::string& h = "1") {
  std::string keys = Line("1") + Line(std::to_string(num.size() - 1));
  for (const std::string& c : num) keys += Line(c);
  keys += Line(std::to_string(den.size() - 1));
  for (const std::string& c : den) keys += Line(c);
  return keys + Line(h) + Line("S");
}

// Index of the first screen at or after `from` whose row holds the text, or -1.
inline int FindScreen(const ProgramRun& run, int row, const std::string& text, int from = 0) {
  for (int i = from; i < static_cast<int>(run.screens.size()); ++i) {
    if (run.screens[i].Row(row).find(text) != std::string::npos) return i;
  }
  return -1;
}

// The row with its trailing blanks removed.
inline std::string Trimmed(const Screen& screen, int row) {
  std::string text = screen.Row(row);
  while (!text.empty() && text.back() == ' ') text.pop_back();
  return text;
}

inline const std::string kMinPrompt = "nella forma  1E±exp  : ";
inline const std::string kDecadesPrompt =
    "vuoi tracciare i grafici, sotto forma di intero non superiore a 6 : ";
inline const std::string kMenuPrompt = "Comunica la tua scelta : ";
inline const std::string kTableQuestion = "Vuoi vedere gli altri valori ? (S/N) : ";

}  // namespace talpore::testing
