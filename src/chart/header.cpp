/*
 * Lays the groundwork of a chart: the emptied surface, the box, the dates and the column titles.
 * It has to run before the other drawing stages, because clearing drops every placement already
 * made.
 */
#include "chart/header.h"

#include "chart/layout.h"

namespace quorvel {

namespace {

constexpr std::string_view HeaderBoxTop = "┌──────────────┐";
constexpr std::string_view HeaderBoxSide = "│                            │";
constexpr std::string_view HeaderBoxBottom = "└──────────────┘";
constexpr std::string_view ColumnTitleLine =
    "〔六獸〕 〔伏神〕         〔本卦〕                                〔變卦〕";
constexpr std::string_view LeapMonthMark = "(閏)";

void DrawHeaderBox(ChartSurface& surface) {
  using namespace layout::header;
  surface.PlaceText(BoxX, BoxTopY, HeaderBoxTop);
  // The sides fill rows 4 to 11, between the corners on rows 3 and 12.
  for (double y = BoxTopY + 1; y < BoxBottomY; ++y) surface.PlaceText(BoxX, y, HeaderBoxSide);
  surface.PlaceText(BoxX, BoxBottomY, HeaderBoxBottom);
}

void DrawDateLines(const GregorianMoment& date, const LunarDate& lunar, ChartSurface& surface) {
  using namespace layout::header;
  // The year goes through NumberText and keeps its blanks, while Last2 of a number adds none:
  // month 5 is "5" here. In the lunar line below, Last2 of SignedText pads it to " 5", and 12
  // stays "12".
  surface.PlaceText(DateX, GregorianDateY,
                    {"陽曆", date.Year, "/", Last2(date.Month), "/", Last2(date.Day), " ",
                     Last2(date.Hour), ":", Last2(date.Minute), " 占"});
  // An empty lunar date reads as zeros.
  surface.PlaceText(DateX, LunarDateY,
                    {"陰曆", SignedText(lunar.LunarYear), "/", Last2(SignedText(lunar.LunarMonth)),
                     "/", Last2(SignedText(lunar.LunarDay))});
  // The lunar line ended its line, so this mark lands at the left edge one text line lower.
  if (lunar.IsLeapMonth) surface.ContinueText({LeapMonthMark}, false);
}

}  // namespace

void DrawHeader(const ChartRunState& state, ChartSurface& surface) {
  surface.ClearSurface();
  surface.SetChartScale();
  DrawHeaderBox(surface);
  // Typed pillars, mode 4, carry no calendar date to show.
  const bool calendarMode = state.inputMode >= 1 && state.inputMode <= 3;
  if (calendarMode && state.headerDate) DrawDateLines(*state.headerDate, state.lunarDate, surface);
  surface.PlaceText(layout::header::ColumnTitleX, layout::header::ColumnTitleY, ColumnTitleLine);
}

}  // namespace quorvel
