#pragma once

// The chart as data: clearing empties the list, every text operation appends
// one placement. The window paints the list; tests and the tool read it.

#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

namespace quorvel {

// User coordinates of the surface, set by SetChartScale.
struct ChartScale {
  static constexpr double Left = 0;
  static constexpr double Top = 1.7;
  static constexpr double Right = 84;
  static constexpr double Bottom = 33;
};

// One item of a text operation: a text written exactly, or a whole number
// written in its NumberText form.
class ChartItem {
 public:
  ChartItem(std::string_view text) : text_(text) {}
  ChartItem(const char* text) : text_(text) {}
  ChartItem(const std::string& text) : text_(text) {}
  ChartItem(int number) : isNumber_(true), number_(number) {}

  void AppendTo(std::string& out) const;

 private:
  std::string_view text_;
  bool isNumber_ = false;
  long number_ = 0;
};

struct Placement {
  double x = 0;
  double y = 0;
  // Printed at the pen instead of at (x, y): after a placement that ended its
  // line, the pen stands at the left edge one text line lower.
  bool atPen = false;
  bool lineEnd = true;
  std::string text;

  bool operator==(const Placement&) const = default;
};

class ChartSurface {
 public:
  ChartSurface() { placements_.reserve(320); }

  void ClearSurface();
  void SetChartScale() { scaleSet_ = true; }
  bool ScaleSet() const { return scaleSet_; }

  // Moves the pen to (x, y) and prints the items there.
  void PlaceText(double x, double y, std::initializer_list<ChartItem> items, bool lineEnd = true);
  void PlaceText(double x, double y, std::string_view text, bool lineEnd = true) {
    PlaceText(x, y, {ChartItem(text)}, lineEnd);
  }
  // Prints the items at the pen.
  void ContinueText(std::initializer_list<ChartItem> items, bool lineEnd = true);

  const std::vector<Placement>& Placements() const { return placements_; }

 private:
  std::vector<Placement> placements_;
  bool scaleSet_ = false;
};

// A number as a chart prints it: a blank (or "-"), the digits, one blank.
std::string NumberText(long number);
// The decimal text with a blank (or "-") in front and no trailing blank.
std::string SignedText(long number);
// The last two characters of a text (the whole text when shorter).
std::string Last2(std::string_view text);
// The last two characters of a number's plain decimal text, no sign blank.
std::string Last2(long number);

}  // namespace quorvel
