#pragma once
// Bode gain, Bode phase, Nyquist and Nichols charts on one graphics screen.
#include "frequency/frequency_response.h"
#include "screens/session.h"
#include "platform/graphics.h"

namespace talpore {

// Draws the four charts of a computed response on an open graphics screen.
void PaintFrequencyCharts(Graphics& graphics, const FrequencyResponse& response,
                          const Texts& texts = DefaultTexts());
void PaintFrequencyCharts(Graphics& graphics, const SystemModel& model,
                          const Texts& texts = DefaultTexts());

// Opens the graphics screen, paints, waits for Enter and closes it again.
void DrawFrequencyCharts(Session& session);

}  // namespace talpore
