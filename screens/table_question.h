#pragma once
#include "platform/console.h"
#include "texts/texts.h"

namespace talpore {

// The paged tables' question on row 25: one character, the rest of the line dropped,
// asked again until it is the language's yes or no letter in either case; returns it as
// the model keeps answers, S or N in the case typed.
char AskMoreValues(Console& console, const Texts& texts);
// The language's yes or no letter typed (either case) as S or N, 0 for any other key.
char YesNoAnswer(const Texts& texts, char typed);

}  // namespace talpore
