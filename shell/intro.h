/*
 * Declares the painters of row 1 and of rows 2 to 17.
 */
#pragma once
#include "platform/console.h"
#include "texts/texts.h"

namespace talpore {

void ShowBanner(Console& console, const Texts& texts);
void ShowIntro(Console& console, const Texts& texts);

}  // namespace talpore
