#include "calendar/lunar_date.h"

#include <cmath>
#include <string>

#include "calendar/field_reader.h"
#include "calendar/gregorian.h"
#include "error.h"

namespace quorvel {

namespace {

// The search starts ten months into the previous lunar year for a date before
// the new year, and looks at no more months than a year and a bit can hold.
constexpr int kMonthsIntoPreviousYear = 10;
constexpr int kMonthsExamined = 14;

struct MonthRecord {
  double number = 0;  // a leap month carries a fraction
  int month = 0;      // Gregorian month and day of the month's first day
  int day = 0;
};

std::string RecordError(const FieldReader& reader, long record, const std::string& what) {
  return "資料檔 " + reader.FileName() + " 第 " + std::to_string(record) + " 筆記錄" + what;
}

MonthRecord ReadMonthRecord(FieldReader& months) {
  MonthRecord record;
  record.number = months.NextNumber();
  record.month = months.NextWholeNumber();
  record.day = months.NextWholeNumber();
  const long index = months.FieldsRead() / 3;
  if (!(record.number >= 1 && record.number < 13)) {
    throw QuorvelError(
        RecordError(months, index, "的月序「" + PlainNumberText(record.number) + "」不是 1 至 12"));
  }
  if (record.month < 1 || record.month > 12 || record.day < 1 || record.day > 31) {
    throw QuorvelError(RecordError(months, index,
                                   "的日期 " + std::to_string(record.month) + " 月 " +
                                       std::to_string(record.day) + " 日不正確"));
  }
  return record;
}

// Day number of a record's first day in the given Gregorian year.
long FirstDay(const FieldReader& months, const MonthRecord& record, int gregorianYear) {
  if (record.day > MonthLength(gregorianYear, record.month)) {
    throw QuorvelError(RecordError(months, months.FieldsRead() / 3,
                                   "的日期 " + std::to_string(gregorianYear) + " 年 " +
                                       std::to_string(record.month) + " 月 " +
                                       std::to_string(record.day) + " 日不存在"));
  }
  return DayNumber(gregorianYear, record.month, record.day);
}

void SkipMonthRecords(FieldReader& months, long count) {
  for (long field = 0; field < 3 * count; ++field) months.NextNumber();
}

}  // namespace

LunarDate ConvertToLunar(const std::filesystem::path& folder, int year, int month, int day) {
  CheckCalendarDate(year, month, day);
  const int gregorianYear = year + kRepublicEraOffset;

  FieldReader newYears = OpenDataFile(folder, "NEWYEAR.DAT");
  int newYearMonth = 0;
  int newYearDay = 0;
  for (int record = 1; record <= year; ++record) {
    newYearMonth = newYears.NextWholeNumber();
    newYearDay = newYears.NextWholeNumber();
  }
  if (newYearMonth < 1 || newYearMonth > 12 || newYearDay < 1 ||
      newYearDay > MonthLength(gregorianYear, newYearMonth)) {
    throw QuorvelError(RecordError(newYears, year,
                                   "的日期 " + std::to_string(newYearMonth) + " 月 " +
                                       std::to_string(newYearDay) + " 日不正確"));
  }
  const bool beforeNewYear = month < newYearMonth || (month == newYearMonth && day < newYearDay);
  const int lunarYear = beforeNewYear ? year - 1 : year;

  long monthsBefore = 0;
  {
    FieldReader monthCounts = OpenDataFile(folder, "MYEAR.DAT");
    for (int record = 1; record <= lunarYear - 1; ++record) {
      const int count = monthCounts.NextWholeNumber();
      if (count != 12 && count != 13) {
        throw QuorvelError("資料檔 MYEAR.DAT 第 " + std::to_string(record) + " 個欄位「" +
                           std::to_string(count) + "」不是 12 或 13 個月");
      }
      monthsBefore += count;
    }
  }

  // Record 1 is the month before lunar year 1, so the first month of lunar
  // year k is record 2 + the months of the years before it. Lunar year 0 has
  // only that one month in the data.
  FieldReader months = OpenDataFile(folder, "MOONDAY.DAT");
  if (lunarYear >= 1) {
    SkipMonthRecords(months, monthsBefore + 1 + (beforeNewYear ? kMonthsIntoPreviousYear : 0));
  }

  // The first examined month begins on or a few months before the date, so it
  // begins in the date's Gregorian year unless its month lies after the date's.
  MonthRecord current = ReadMonthRecord(months);
  int currentYear = current.month > month ? gregorianYear - 1 : gregorianYear;
  long currentStart = FirstDay(months, current, currentYear);
  const long target = DayNumber(gregorianYear, month, day);
  if (target < currentStart) return LunarDate{};

  for (int examined = 1; examined <= kMonthsExamined; ++examined) {
    // A month ends the day before the next month's first day; the next
    // record's first day may fall in the following Gregorian year.
    const MonthRecord next = ReadMonthRecord(months);
    const int nextYear = next.month < current.month ? currentYear + 1 : currentYear;
    const long nextStart = FirstDay(months, next, nextYear);
    const long length = nextStart - currentStart;
    if (length != 29 && length != 30) {
      throw QuorvelError(
          RecordError(months, months.FieldsRead() / 3 - 1,
                      "的月份長 " + std::to_string(length) + " 天，不是 29 或 30 天"));
    }
    if (target < nextStart) {
      LunarDate lunar;
      lunar.IsEmpty = false;
      lunar.LunarYear = lunarYear;
      lunar.LunarMonth = static_cast<int>(std::floor(current.number));
      lunar.IsLeapMonth = current.number > std::floor(current.number);
      lunar.LunarDay = static_cast<int>(target - currentStart) + 1;
      return lunar;
    }
    current = next;
    currentYear = nextYear;
    currentStart = nextStart;
  }
  return LunarDate{};
}

}  // namespace quorvel
