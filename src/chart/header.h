#pragma once

#include "analysis/run_state.h"
#include "chart/chart_surface.h"

namespace quorvel {

// Clears the surface, sets its scale and draws the header box, the two date
// lines (calendar modes only) and the column titles.
void DrawHeader(const ChartRunState& state, ChartSurface& surface);

}  // namespace quorvel
