#pragma once

#include <filesystem>
#include <functional>
#include <string>

#include "chart/chart_surface.h"
#include "console/cast_record.h"

namespace quorvel {

// What a chart run needs from outside the cast record.
struct RunEnvironment {
  std::filesystem::path programFolder;     // the calendar data files
  bool typedPillarOptionSelected = false;  // whether Option4 is selected right now
  // Shows a message and returns when the user has closed it (a modal box in
  // the window, a line in the tool). May be empty: the message is dropped.
  std::function<void(const std::string&)> showMessage;
};

// The text of the closing message when the day stem is missing.
inline constexpr std::string_view MissingDayStemMessage =
    "缺少空亡資料，請試輸入（日干）找出空亡的地支";

// Draws the chart of the record from scratch. The chart is built on a fresh
// surface that replaces `shown` only when every stage succeeded; then the
// closing message, if any, is shown. On failure throws QuorvelError and leaves
// `shown` as it was.
void ChartRun(const CastRecord& record, const RunEnvironment& environment, ChartSurface& shown);

}  // namespace quorvel
