#pragma once
// Makes nearly real poles real and nearly equal real poles equal.
#include "numeric/types.h"

namespace talpore {

void ConditionPoles(RootSet& poles, int count);

}  // namespace talpore
