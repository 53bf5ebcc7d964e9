#pragma once

// Gregorian day arithmetic and the checks of a typed moment shared by the
// lunar date and the pillars.

#include <string>

#include "error.h"

namespace quorvel {

// The years the calendar data covers, in the Republic era (1912 to 2031).
constexpr int kFirstDataYear = 1;
constexpr int kLastDataYear = 120;
constexpr int kRepublicEraOffset = 1911;

constexpr bool IsLeapYear(int gregorianYear) {
  return (gregorianYear % 4 == 0 && gregorianYear % 100 != 0) || gregorianYear % 400 == 0;
}

// Days of a Gregorian month 1..12.
constexpr int MonthLength(int gregorianYear, int month) {
  constexpr int kLengths[13] = {0, 31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  return month == 2 && IsLeapYear(gregorianYear) ? 29 : kLengths[month];
}

// Days since 1970-01-01 of a valid Gregorian date.
constexpr long DayNumber(int gregorianYear, int month, int day) {
  const int y = gregorianYear - (month <= 2 ? 1 : 0);
  const int era = (y >= 0 ? y : y - 399) / 400;
  const int yearOfEra = y - era * 400;
  const int dayOfYear = (153 * (month > 2 ? month - 3 : month + 9) + 2) / 5 + day - 1;
  const int dayOfEra = yearOfEra * 365 + yearOfEra / 4 - yearOfEra / 100 + dayOfYear;
  return static_cast<long>(era) * 146097 + dayOfEra - 719468;
}

// A typed date (year in the Republic era) the calendar data can answer.
inline void CheckCalendarDate(int year, int month, int day) {
  if (year < kFirstDataYear || year > kLastDataYear) {
    throw QuorvelError("年份 " + std::to_string(year) + " 超出曆法資料的範圍（民國 " +
                       std::to_string(kFirstDataYear) + " 至 " + std::to_string(kLastDataYear) +
                       " 年）");
  }
  if (month < 1 || month > 12) {
    throw QuorvelError("月份 " + std::to_string(month) + " 不在 1 至 12 之間");
  }
  if (day < 1 || day > MonthLength(year + kRepublicEraOffset, month)) {
    throw QuorvelError("民國 " + std::to_string(year) + " 年 " + std::to_string(month) +
                       " 月沒有 " + std::to_string(day) + " 日");
  }
}

}  // namespace quorvel
