// Whole charts: a cast and its moment in, every placed text out, compared with
// golden files checked by hand.

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "app/chart_output.h"
#include "app/tool_options.h"
#include "console/chart_run.h"

namespace quorvel {
namespace {

struct GoldenCast {
  const char* name;
  const char* lines;  // line 1 first; 0 leaves the line empty
  std::array<int, 8> pillars;
};

std::string ReadFile(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream contents;
  contents << in.rdbuf();
  return contents.str();
}

// The chart as quorvel-chart prints it, closing message included.
std::string RunAsTsv(const CastRecord& record, RunEnvironment environment) {
  std::string message;
  environment.showMessage = [&](const std::string& text) { message = text; };
  ChartSurface surface;
  ChartRun(record, environment, surface);
  return FormatAsTsv(surface, message);
}

std::string ChartOf(const GoldenCast& cast) {
  CastRecord record;
  ApplyTypedPillars(cast.pillars, record);
  ApplyLines(cast.lines, record);
  RunEnvironment environment;
  environment.typedPillarOptionSelected = true;
  return RunAsTsv(record, environment);
}

// A cast whose moment comes from the calendar: the clock, a typed date or a record.
struct CalendarCast {
  const char* name;
  const char* lines;
  int inputMode;
  std::array<int, 5> moment;  // Republic-era year, month, day, hour, minute
  bool linesAsNumbers;        // as a loaded record holds lines 1 to 5
};

std::string ChartOf(const CalendarCast& cast) {
  CastRecord record;
  record.CASEA = cast.inputMode;
  ApplyLines(cast.lines, record);
  if (cast.linesAsNumbers) {
    for (int line = 1; line <= 5; ++line) {
      if (!record.Line(line).IsEmpty()) {
        record.Line(line) = FieldValue::Number(record.Line(line).AsNumber());
      }
    }
  }
  FieldValue* moment[] = {&record.Year, &record.Month, &record.Day, &record.Hour, &record.Minute};
  for (int i = 0; i < 5; ++i) *moment[i] = FieldValue::Number(cast.moment[i]);
  RunEnvironment environment;
  environment.programFolder = QUORVEL_PROGRAM_DIR;
  return RunAsTsv(record, environment);
}

void CompareWithGolden(const std::string& name, const std::string& actual) {
  const std::filesystem::path golden = std::filesystem::path("golden") / (name + ".tsv");
  if (std::getenv("QUORVEL_WRITE_GOLDEN") != nullptr) {
    std::ofstream(golden, std::ios::binary) << actual;
    GTEST_SKIP() << "wrote " << golden;
  }
  ASSERT_TRUE(std::filesystem::exists(golden)) << golden;
  const std::string expected = ReadFile(golden);
  std::istringstream expectedLines(expected), actualLines(actual);
  std::string want, got;
  for (int row = 1; std::getline(expectedLines, want); ++row) {
    ASSERT_TRUE(std::getline(actualLines, got)) << "chart ends before line " << row << ": " << want;
    ASSERT_EQ(want, got) << "line " << row;
  }
  EXPECT_FALSE(std::getline(actualLines, got)) << "extra placement: " << got;
}

class GoldenChart : public testing::TestWithParam<GoldenCast> {};

TEST_P(GoldenChart, MatchesHandCheckedPlacements) {
  CompareWithGolden(GetParam().name, ChartOf(GetParam()));
}

class GoldenCalendarChart : public testing::TestWithParam<CalendarCast> {};

TEST_P(GoldenCalendarChart, MatchesHandCheckedPlacements) {
  if (!std::filesystem::exists(std::filesystem::path(QUORVEL_PROGRAM_DIR) / "MOONDAY.DAT")) {
    GTEST_SKIP() << "no calendar data in " << QUORVEL_PROGRAM_DIR;
  }
  CompareWithGolden(GetParam().name, ChartOf(GetParam()));
}

INSTANTIATE_TEST_SUITE_P(
    Calendar, GoldenCalendarChart,
    testing::Values(
        // The first chart after start-up: the clock read, no line value written yet.
        CalendarCast{"first_chart_after_startup", "000000", CurrentTime, {94, 1, 4, 14, 5}, false},
        // A typed moment in the eleventh lunar month of year 93.
        CalendarCast{"typed_time_2005_01_04", "132413", TypedTime, {94, 1, 4, 14, 5}, false},
        // A loaded record in 閏二月 of 2023, lines 1 to 5 held as numbers.
        CalendarCast{"record_leap_month_2023", "241321", RecordFile, {112, 3, 22, 23, 30}, true},
        // Before the first lunar month of the data: the lunar date is empty.
        CalendarCast{"before_the_data_1912", "111111", TypedTime, {1, 1, 5, 8, 0}, false}),
    [](const testing::TestParamInfo<CalendarCast>& info) { return std::string(info.param.name); });

INSTANTIATE_TEST_SUITE_P(
    TypedPillars, GoldenChart,
    testing::Values(
        // Empty lines, pillars never set: ends in the missing-day-stem message.
        GoldenCast{"kun_unset_pillars", "000000", {0, 0, 0, 0, 0, 0, 0, 0}},
        // All six old yang, day 甲子 in a 丙寅 month.
        GoldenCast{"qian_all_old_yang", "222222", {1, 1, 3, 3, 1, 1, 1, 1}},
        // 火地晉, wandering soul, hidden 子孫 on line 1.
        GoldenCast{"jin_wandering_soul", "333131", {2, 10, 3, 1, 9, 1, 4, 8}},
        // 巽為風 with lines 2 and 3 moving into 風地觀: inner reversal.
        GoldenCast{"xun_inner_reversal", "322311", {1, 5, 4, 4, 3, 7, 1, 7}},
        // 天風姤, top line moving: hidden 妻財 寅 void and clashed, 申 broken, 戌→未 退.
        GoldenCast{"gou_every_mark", "311112", {3, 7, 7, 3, 5, 9, 8, 10}}),
    [](const testing::TestParamInfo<GoldenCast>& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace quorvel
