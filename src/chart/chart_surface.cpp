/*
 * Builds the list of placements that a chart consists of. PlaceText and ContinueText each join
 * their items into one text and append one placement. A placement at the pen depends on the one
 * before it, so the order of calls is part of the chart.
 */
#include "chart/chart_surface.h"

#include <cstdlib>

namespace quorvel {

namespace {

void AppendItems(std::string& out, std::initializer_list<ChartItem> items) {
  for (const ChartItem& item : items) item.AppendTo(out);
}

}  // namespace

void ChartItem::AppendTo(std::string& out) const {
  if (isNumber_) {
    out += NumberText(number_);
  } else {
    out += text_;
  }
}

void ChartSurface::ClearSurface() {
  placements_.clear();
  scaleSet_ = false;
}

void ChartSurface::PlaceText(double x, double y, std::initializer_list<ChartItem> items,
                             bool lineEnd) {
  Placement& placement = placements_.emplace_back();
  placement.x = x;
  placement.y = y;
  placement.lineEnd = lineEnd;
  AppendItems(placement.text, items);
}

void ChartSurface::ContinueText(std::initializer_list<ChartItem> items, bool lineEnd) {
  // x and y stay 0 here; both painters skip them when atPen is set.
  Placement& placement = placements_.emplace_back();
  placement.atPen = true;
  placement.lineEnd = lineEnd;
  AppendItems(placement.text, items);
}

std::string NumberText(long number) {
  std::string text = SignedText(number);
  text.push_back(' ');
  return text;
}

std::string SignedText(long number) {
  // The sign slot is one character wide for either sign: 5 gives " 5" and -5 gives "-5".
  std::string text(1, number < 0 ? '-' : ' ');
  text += std::to_string(std::labs(number));
  return text;
}

std::string Last2(std::string_view text) {
  // Counts bytes, not characters, so it suits digits and signs.
  return std::string(text.size() <= 2 ? text : text.substr(text.size() - 2));
}

std::string Last2(long number) {
  return Last2(std::to_string(number));
}

}  // namespace quorvel
