#pragma once

#include <string>

#include "chart/chart_surface.h"

namespace quorvel {

// One line per placement, `x<TAB>y<TAB>text`, coordinates in their shortest
// exact decimal form; a text continued at the pen after a line end is `0<TAB>next`.
// A message the run ended with is the last line, `MSG<TAB><TAB>text`.
std::string FormatAsTsv(const ChartSurface& surface, const std::string& closingMessage = {});

}  // namespace quorvel
