#pragma once
// The paged table of pulsation, magnitude (dB) and phase (degrees).
#include "screens/session.h"

namespace talpore {

constexpr int kTableRowsPerGroup = 20;
constexpr int kTablePointsPerPage = 2 * kTableRowsPerGroup;

// Whether another page follows the one starting at pageFirst, given the answer (S/N, either case).
bool HasNextTablePage(int pageFirst, int pointCount, char answer);

void ShowFrequencyTable(Console& console, SystemModel& model, const Texts& texts);

}  // namespace talpore
