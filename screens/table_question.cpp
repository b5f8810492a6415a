#include "screens/table_question.h"

namespace talpore {

char AskMoreValues(Console& console) {
  console.SetWindow(1, 25, 80, 25);
  console.SetBackground(5);
  console.ClearWindow();
  console.WriteText("Vuoi vedere gli altri valori ? (S/N) : ");
  // The answer is typed right after the 39-character question.
  console.SetWindow(40, 25, 80, 25);
  for (;;) {
    console.ClearWindow();
    const char answer = console.ReadChar();
    console.DiscardPendingInput();
    const char upper = Console::UpperCase(answer);
    if (upper == 'S' || upper == 'N') return answer;
  }
}

}  // namespace talpore
