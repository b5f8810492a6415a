#pragma once
// Makes nearly real poles real and nearly equal real poles equal, both relative to the
// poles' sizes. For the screens only: what claims full precision takes the poles as found.
#include "numeric/types.h"

namespace talpore {

void ConditionPoles(RootSet& poles, int count);

}  // namespace talpore
