/*
 * Converts between Gregorian dates and day numbers in integer arithmetic, so both directions work
 * at compile time and are checked there.
 */
#pragma once

#include <cstdint>

namespace calendar_data {

struct CivilDate {
  int year = 0;
  int month = 0;
  int day = 0;
  friend bool operator==(const CivilDate&, const CivilDate&) = default;
};

// Julian day number of a proleptic Gregorian date (noon-based count, so a civil day is one number).
constexpr std::int64_t DayNumberFromCivil(const CivilDate& date) {
  // January and February count as months 10 and 11 of the year before, which puts the leap day at
  // the end of the counted year.
  const std::int64_t a = (14 - date.month) / 12;
  const std::int64_t y = date.year + 4800 - a;
  const std::int64_t m = date.month + 12 * a - 3;
  return date.day + (153 * m + 2) / 5 + 365 * y + y / 4 - y / 100 + y / 400 - 32045;
}

constexpr CivilDate CivilFromDayNumber(std::int64_t day_number) {
  const std::int64_t a = day_number + 32044;
  const std::int64_t b = (4 * a + 3) / 146097;
  const std::int64_t c = a - 146097 * b / 4;
  const std::int64_t d = (4 * c + 3) / 1461;
  const std::int64_t e = c - 1461 * d / 4;
  const std::int64_t m = (5 * e + 2) / 153;
  // Here m counts from March: m = 10 gives month 10 + 3 − 12 = 1, and m / 10 moves the year on by
  // one.
  return CivilDate{static_cast<int>(100 * b + d - 4800 + m / 10),
                   static_cast<int>(m + 3 - 12 * (m / 10)),
                   static_cast<int>(e - (153 * m + 2) / 5 + 1)};
}

static_assert(DayNumberFromCivil({2000, 1, 1}) == 2451545);
static_assert(CivilFromDayNumber(2451545) == CivilDate{2000, 1, 1});
static_assert(CivilFromDayNumber(DayNumberFromCivil({1912, 2, 29})) == CivilDate{1912, 2, 29});

}  // namespace calendar_data
