#pragma once
// The chart of input and output over the sampled duration.
#include <array>
#include <string>

#include "screens/session.h"
#include "time/oscillogram_layout.h"
#include "time/time_response.h"

namespace talpore {

// Draws the chart on an open graphics screen; the input's name and the scales come from
// texts.
void PaintOscillogram(Graphics& graphics, const std::array<double, kSampleCount>& times,
                      const std::array<double, kSampleCount>& outputs, int count,
                      const std::string& title, const std::string& axisLabel,
                      const std::string& legend, const InputSignal& input, const Texts& texts);

// Draws the chart, waits for Enter and returns to the text screen; after a step it then
// shows the table of values.
void ShowOscillogram(Session& session, const std::array<double, kSampleCount>& times,
                     const std::array<double, kSampleCount>& outputs, int count,
                     const std::string& title, const std::string& axisLabel,
                     const std::string& legend);

}  // namespace talpore
