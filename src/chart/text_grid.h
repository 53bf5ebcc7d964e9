#pragma once

#include <string>

#include "chart/chart_surface.h"

namespace quorvel {

// The chart laid out on a character grid for a terminal: a half-width cell per
// blank or Latin letter, two cells per Chinese or box-drawing character, one
// grid row per chart unit down. Blanks are transparent, as on the window.
std::string LayOutAsText(const ChartSurface& surface);

}  // namespace quorvel
