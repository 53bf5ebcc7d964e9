/*
 * Writes the placements as tab-separated rows in drawing order, with an optional message row at
 * the end.
 */
#include "app/chart_output.h"

#include <charconv>

namespace quorvel {

namespace {

void AppendShortest(std::string& out, double value) {
  char buffer[32];
  // Gives the shortest digits that read back as the same value; no terminator is written, so the
  // returned pointer marks the end.
  const auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
  out.append(buffer, result.ptr);
}

}  // namespace

std::string FormatAsTsv(const ChartSurface& surface, const std::string& closingMessage) {
  std::string out;
  for (const Placement& placement : surface.Placements()) {
    if (placement.atPen) {
      out += "0\tnext\t";
    } else {
      AppendShortest(out, placement.x);
      out += '\t';
      AppendShortest(out, placement.y);
      out += '\t';
    }
    out += placement.text;
    out += '\n';
  }
  if (!closingMessage.empty()) out += "MSG\t\t" + closingMessage + "\n";
  return out;
}

}  // namespace quorvel
