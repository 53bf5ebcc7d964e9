/*
 * Turns a cast record into a finished chart. ChartRun copies the record into a fresh
 * ChartRunState, takes the pillars either as typed or from the calendar files, and derives the
 * bits of both hexagrams. That state and one local surface then pass through the drawing stages in
 * a fixed order. The caller's surface is replaced after the last stage, and the closing message
 * comes after that.
 */
#include "console/chart_run.h"

#include <cmath>
#include <limits>

#include "analysis/stages.h"
#include "calendar/lunar_date.h"
#include "calendar/pillars.h"
#include "chart/header.h"
#include "error.h"

namespace quorvel {

namespace {

void TakeLineValues(const CastRecord& record, ChartRunState& state) {
  for (int line = 1; line <= 5; ++line) state.LineValues[line] = record.Line(line);
  // The top line is always held as its text.
  state.LineValues[6] =
      record.f六爻.IsEmpty() ? FieldValue() : FieldValue::Text(record.f六爻.AsText());
}

void TakeTypedPillars(const CastRecord& record, ChartRunState& state) {
  // Filled by position: stem before branch, from year to hour, as Pillars declares them.
  state.pillars = {record.古Y1, record.古Y2, record.古M1, record.古M2,
                   record.古D1, record.古D2, record.古H1, record.古H2};
}

// A date field as the calendar takes it: a whole number.
int WholeDateField(const FieldValue& field, std::string_view name) {
  // An empty field reads as 0 and passes both checks below.
  const double value = field.AsNumber();
  // Must come before the whole-number test: an infinite value equals its own truncation and would
  // pass there, and converting a double outside the int range is undefined.
  if (std::fabs(value) > std::numeric_limits<int>::max() / 2) {
    throw QuorvelError("日期的" + std::string(name) + "「" + field.AsText() +
                       "」超出曆法資料的範圍");
  }
  if (value != std::trunc(value)) {
    throw QuorvelError("日期的" + std::string(name) + "「" + field.AsText() + "」不是整數");
  }
  return static_cast<int>(value);
}

void TakeCalendar(const CastRecord& record, const RunEnvironment& environment,
                  ChartRunState& state) {
  // Braced initialisers run left to right, so with several bad fields the error names the first
  // one from year to minute.
  const GregorianMoment moment = {
      WholeDateField(record.Year, "年"), WholeDateField(record.Month, "月"),
      WholeDateField(record.Day, "日"), WholeDateField(record.Hour, "時"),
      WholeDateField(record.Minute, "分")};
  const std::filesystem::path& folder = environment.programFolder;
  state.lunarDate = ConvertToLunar(folder, moment.Year, moment.Month, moment.Day);
  state.pillars =
      ComputePillars(folder, moment.Year, moment.Month, moment.Day, moment.Hour, moment.Minute);
  // DrawHeader prints the date lines only when this is set, so typed pillars leave them out.
  state.headerDate = moment;
}

// An old line differs between the hexagrams: "2" gives 1 then 0, and "4" gives 0 then 1. "1" gives
// 1 in both; any other value, an empty one included, gives 0 in both, just like "3".
void DeriveLineBits(ChartRunState& state) {
  for (int line = 1; line <= 6; ++line) {
    const FieldValue& value = state.LineValues[line];
    const bool yang = value.Equals(LineCode::YoungYang) || value.Equals(LineCode::OldYang);
    state.PrimaryBits[line] = yang ? '1' : '0';
    state.ChangedBits[line] = state.PrimaryBits[line];
    if (yang && value.Equals(LineCode::OldYang)) state.ChangedBits[line] = '0';
    if (!yang && value.Equals(LineCode::OldYin)) state.ChangedBits[line] = '1';
  }
}

}  // namespace

void ChartRun(const CastRecord& record, const RunEnvironment& environment, ChartSurface& shown) {
  ChartRunState state;  // every working value starts empty
  state.inputMode = record.CASEA;
  TakeLineValues(record, state);
  if (record.CASEA == TypedPillars) {
    TakeTypedPillars(record, state);
  } else {
    TakeCalendar(record, environment, state);
  }
  DeriveLineBits(state);

  ChartSurface surface;
  // Comes first because it clears the surface.
  DrawHeader(state, surface);
  IdentifyHexagrams(state, surface);
  DrawNajia(state, surface);
  DrawHexagramClasses(state, surface);
  DrawSixRelations(state, surface);
  ComputeHiddenSpirits(state, surface);
  DrawSixBeasts(state, surface);
  // Worked out from the day pillar and stored in the state before the void marks are drawn.
  state.VoidBranches = ComputeVoidBranches(state.pillars.DayStem, state.pillars.DayBranch);
  DrawVoidMarks(state, surface);
  DrawStrengthColumn(state, surface);
  DrawMonthBreakMarks(state, surface);
  DrawLifeStageRows(state, surface);
  DrawDayClashMarks(state, surface);
  DrawAdvanceRetreatMarks(state, surface);
  DrawPillarPanel(state, surface);
  DrawDayStars(state, surface);
  DrawLineStars(state, surface);

  // Reached only if no stage threw, so a failed run leaves the chart on show untouched.
  shown = std::move(surface);

  const int dayStem = state.pillars.DayStem;
  // The new chart is already in place when the message appears. A day stem never typed is 0 and
  // falls under this test.
  if (environment.typedPillarOptionSelected && (dayStem < 1 || dayStem > 10) &&
      environment.showMessage) {
    environment.showMessage(std::string(MissingDayStemMessage));
  }
}

}  // namespace quorvel
