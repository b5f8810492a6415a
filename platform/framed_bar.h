#pragma once
#include "platform/graphics.h"

namespace talpore {

// A chart's plot area: a bar in the current fill, then its four sides in the current
// colour and thickness.
void DrawFramedBar(Graphics& g, int left, int top, int right, int bottom);

}  // namespace talpore
