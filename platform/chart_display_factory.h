#pragma once
#include <memory>

#include "platform/graphics.h"
#include "platform/recorder.h"
#include "texts/texts.h"

namespace talpore {

// Scripted runs (--keys): no window; the chart is recorded as NNNN.png when a recorder
// is given, and the wait for Enter reads a line from the keys without a text snapshot.
// Interactive runs: an SDL2 window when a display can be opened, otherwise a PNG file
// whose path is shown on the text screen; a recorder, if given, also gets the PNG.
std::unique_ptr<ChartDisplay> MakeChartDisplay(bool scripted, Recorder* recorder,
                                               const Texts& texts);

}  // namespace talpore
