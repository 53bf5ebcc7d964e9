#include "calendar/pillars.h"

#include <array>
#include <string>

#include "calendar/field_reader.h"
#include "calendar/gregorian.h"
#include "error.h"

namespace quorvel {

namespace {

constexpr int kYears = kLastDataYear;
constexpr int kCyclePositions = 60;

// Stem of the 寅 month of a year, and of the 子 hour of a day, by the year's
// or day's stem 1..10.
constexpr std::array<int, 11> kFirstMonthStem = {0, 3, 5, 7, 9, 1, 3, 5, 7, 9, 1};
constexpr std::array<int, 11> kFirstHourStem = {0, 1, 3, 5, 7, 9, 1, 3, 5, 7, 9};

// Per year 1..120 and month 1..12; index 0 is never filled.
using YearMonthTable = std::array<std::array<int, 13>, kYears + 1>;

struct TermTime {
  int hour = 0;
  int minute = 0;
};

struct CyclePosition {
  int stem = 0;
  int branch = 0;
};

int ReadInRange(FieldReader& reader, int low, int high) {
  const long position = reader.FieldsRead() + 1;
  const int value = reader.NextWholeNumber();
  if (value < low || value > high) {
    throw QuorvelError("資料檔 " + reader.FileName() + " 第 " + std::to_string(position) +
                       " 個欄位「" + std::to_string(value) + "」不在 " + std::to_string(low) +
                       " 至 " + std::to_string(high) + " 之間");
  }
  return value;
}

// Steps back one stem or branch, 1 wrapping to the last.
int Previous(int index, int count) {
  return index == 1 ? count : index - 1;
}

int Wrapped(int index, int count) {
  return index > count ? index - count : index;
}

}  // namespace

Pillars ComputePillars(const std::filesystem::path& folder, int year, int month, int day, int hour,
                       int minute) {
  CheckCalendarDate(year, month, day);
  if (hour < 0 || hour > 23) {
    throw QuorvelError("時 " + std::to_string(hour) + " 不在 0 至 23 之間");
  }
  if (minute < 0 || minute > 59) {
    throw QuorvelError("分 " + std::to_string(minute) + " 不在 0 至 59 之間");
  }
  Pillars pillars;

  YearMonthTable termDays{};
  {
    FieldReader seg = OpenDataFile(folder, "SEG.DAT");
    for (int y = 1; y <= kYears; ++y) {
      for (int m = 1; m <= 12; ++m) termDays[y][m] = ReadInRange(seg, 1, 31);
    }
  }
  std::array<CyclePosition, kCyclePositions + 1> sixtyCycle{};
  {
    FieldReader sixty = OpenDataFile(folder, "SIXTY.DAT");
    for (int p = 1; p <= kCyclePositions; ++p) {
      sixtyCycle[p].stem = ReadInRange(sixty, 1, 10);
      sixtyCycle[p].branch = ReadInRange(sixty, 1, 12);
    }
  }

  // The year turns on the day of 立春, from midnight, whatever the term's hour.
  int yearPosition = (48 + year) % kCyclePositions;
  if (yearPosition == 0) yearPosition = kCyclePositions;
  pillars.YearStem = sixtyCycle[yearPosition].stem;
  pillars.YearBranch = sixtyCycle[yearPosition].branch;
  if (month == 1 || (month == 2 && day < termDays[year][2])) {
    pillars.YearStem = Previous(pillars.YearStem, 10);
    pillars.YearBranch = Previous(pillars.YearBranch, 12);
  }

  std::array<std::array<TermTime, 13>, kYears + 1> termTimes{};
  {
    FieldReader big1 = OpenDataFile(folder, "BIG1.DAT");
    for (int y = 1; y <= kYears; ++y) {
      for (int m = 1; m <= 12; ++m) {
        termTimes[y][m].hour = ReadInRange(big1, 0, 23);
        termTimes[y][m].minute = ReadInRange(big1, 0, 59);
      }
    }
  }

  // Solar month 1 is opened by the January term; the term's own minute
  // already belongs to the new month.
  const int termDay = termDays[year][month];
  const TermTime term = termTimes[year][month];
  const bool termReached =
      termDay < day ||
      (termDay == day && (term.hour < hour || (term.hour == hour && term.minute <= minute)));
  int solarMonth = termReached ? month : month - 1;
  if (solarMonth == 0) solarMonth = 12;
  pillars.MonthBranch = solarMonth == 12 ? 1 : solarMonth + 1;
  int monthOffset = pillars.MonthBranch - 3;
  if (monthOffset < 0) monthOffset += 12;
  pillars.MonthStem = Wrapped(kFirstMonthStem[pillars.YearStem] + monthOffset, 10);

  std::array<int, kYears + 1> yearDayOffsets{};
  {
    FieldReader endDay = OpenDataFile(folder, "END_DAY.DAT");
    for (int y = 1; y <= kYears; ++y) yearDayOffsets[y] = ReadInRange(endDay, 0, 60);
  }

  int dayOfYear = day;
  for (int m = 1; m < month; ++m) dayOfYear += MonthLength(year + kRepublicEraOffset, m);
  int dayPosition = (dayOfYear + yearDayOffsets[year]) % kCyclePositions;
  if (dayPosition == 0) dayPosition = kCyclePositions;
  pillars.DayStem = sixtyCycle[dayPosition].stem;
  pillars.DayBranch = sixtyCycle[dayPosition].branch;

  // 子 runs from 23:00 to 00:59; the other double-hours start at odd hours.
  pillars.HourBranch = hour == 23 ? 1 : (hour + 1) / 2 + 1;
  pillars.HourStem = Wrapped(kFirstHourStem[pillars.DayStem] + pillars.HourBranch - 1, 10);
  // From 23:00 the 子 hour takes the next day's stem; the day stays.
  if (hour >= 23) pillars.HourStem = Wrapped(pillars.HourStem + 2, 10);
  return pillars;
}

}  // namespace quorvel
