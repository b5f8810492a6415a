/*
 * Asks a yes/no question on the bottom row and maps the language's own key to a fixed S or N.
 */
#include "screens/table_question.h"

namespace talpore {

char YesNoAnswer(const Texts& texts, char typed) {
  const char upper = Console::UpperCase(typed);
  const bool lower = upper != typed;
  // With a yes key of Y, a typed y returns s.
  if (upper == texts(TextId::YesKey).front()) return lower ? 's' : 'S';
  if (upper == texts(TextId::NoKey).front()) return lower ? 'n' : 'N';
  return 0;
}

char AskMoreValues(Console& console, const Texts& texts) {
  console.SetWindow(1, 25, 80, 25);
  console.SetBackground(5);
  console.ClearWindow();
  console.WriteText(texts(TextId::MoreValuesQuestion));
  // The answer is typed right after the 39-column question.
  console.SetWindow(40, 25, 80, 25);
  for (;;) {
    // Clears only from column 40, so the question survives each retry.
    console.ClearWindow();
    const char answer = console.ReadChar();
    console.DiscardPendingInput();
    const char known = YesNoAnswer(texts, answer);
    if (known != 0) return known;
  }
}

}  // namespace talpore
