#pragma once
// The 401 samples of a step response, sixty to a page in three column pairs.
#include "model/system_model.h"
#include "platform/console.h"
#include "texts/texts.h"

namespace talpore {

void ShowStepTable(Console& console, SystemModel& model, const Texts& texts);

}  // namespace talpore
