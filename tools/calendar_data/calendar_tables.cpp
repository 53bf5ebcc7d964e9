/*
 * Turns Sun and Moon moments from the ephemeris into the text of the calendar tables, without
 * writing to disk. New moons bound the lunar months, and the solar terms then number them and mark
 * the leap ones; that list feeds the three lunar tables. The same terms feed the two solar-term
 * tables, while the last two tables need only day arithmetic. Lunar dates use a clock that changes
 * in 1929, but the solar-term tables use UTC+8 throughout. Months or terms that do not fit the
 * expected pattern throw, so the caller gets the full set or nothing.
 */
#include "calendar_tables.h"

#include <array>
#include <cmath>
#include <cstdint>
#include <optional>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "civil_date.h"

namespace calendar_data {
namespace {

// Republic-era year 1 is 1912.
constexpr int kRepublicEraOffset = 1911;
constexpr int kLastSolarYear = 120;  // 2031
constexpr int kLastLunarYear = 121;  // the lunar year that begins in 2032
// MOONDAY.DAT runs this many months past the end of the last lunar year.
constexpr int kMonthsAfterLastLunarYear = 2;

constexpr int kChinaStandardTimeSeconds = 8 * 3600;
// The almanacs before 1929 were reckoned for Beijing's meridian, 116°24′ E.
constexpr int kBeijingMeanTimeSeconds = 7 * 3600 + 45 * 60 + 40;
constexpr int kSecondsPerDay = 86400;
constexpr int kMinutesPerDay = 1440;

constexpr int kWinterSolsticeLongitude = 270;
constexpr CivilDate kSixtyCycleAnchor{1949, 10, 1};  // 甲子, position 1

// Scan window: wide enough to place the winter solstices on both sides of the years written.
constexpr CivilDate kScanStart{1911, 9, 1};
// The first two lunar months of 2033 are written too, and they get their numbers only if the
// solstice month of December 2033 lies inside the window.
constexpr CivilDate kScanEnd{2035, 3, 1};

// Julian days begin at noon, so midnight lies half a day before the day number: 2000-01-01 is day
// 2451545 and starts at 2451544.5.
double JulianDayAtUtMidnight(const CivilDate& date) {
  return static_cast<double>(DayNumberFromCivil(date)) - 0.5;
}

// Day number of the civil day on which a UT moment falls, on a clock offset_seconds ahead of UT.
std::int64_t LocalDayNumber(double jd_ut, int offset_seconds) {
  // Adding 0.5 moves the start of the day from noon to midnight. 18:00 UT on 2000-01-01 is
  // 2451545.25; with eight hours added the sum is about 2451546.08, so the day is 2 January.
  return static_cast<std::int64_t>(
      std::floor(jd_ut + 0.5 + static_cast<double>(offset_seconds) / kSecondsPerDay));
}

struct LocalMinute {
  CivilDate date;
  int hour = 0;
  int minute = 0;
};

// The moment on a clock offset_seconds ahead of UT, rounded to the nearest minute (half a
// minute rounds up); the date is that of the rounded moment.
LocalMinute RoundToLocalMinute(double jd_ut, int offset_seconds) {
  const double local = jd_ut + 0.5 + static_cast<double>(offset_seconds) / kSecondsPerDay;
  std::int64_t day_number = static_cast<std::int64_t>(std::floor(local));
  auto minute_of_day = static_cast<int>(
      std::floor((local - static_cast<double>(day_number)) * kMinutesPerDay + 0.5));
  // 23:59:40 is minute 1439.67 and rounds to 1440, which must become 00:00 of the following day.
  if (minute_of_day == kMinutesPerDay) {
    minute_of_day = 0;
    ++day_number;
  }
  return {CivilFromDayNumber(day_number), minute_of_day / 60, minute_of_day % 60};
}

// The clock the published lunar calendar was reckoned on at a given moment.
int LunarCalendarOffsetSeconds(double jd_ut) {
  // The change comes at midnight on the UTC+8 clock, which is 16:00 UT on 31 December 1928.
  const double standard_time_from = JulianDayAtUtMidnight({1929, 1, 1}) -
                                    static_cast<double>(kChinaStandardTimeSeconds) / kSecondsPerDay;
  return jd_ut < standard_time_from ? kBeijingMeanTimeSeconds : kChinaStandardTimeSeconds;
}

// The % operator keeps the sign of a negative value, so −1 needs the extra step to become 59 for
// divisor 60. Days before the cycle anchor and longitudes below 285° rely on this.
int Modulo(std::int64_t value, int divisor) {
  return static_cast<int>(((value % divisor) + divisor) % divisor);
}

// Covers the days from first_day up to, but not including, next_first_day. The number stays empty
// for months that do not lie between two known solstice months.
struct LunarMonth {
  std::int64_t first_day = 0;  // day number
  std::int64_t next_first_day = 0;
  bool has_principal_term = false;
  bool holds_winter_solstice = false;
  std::optional<int> number;  // 1..12, set once the month's year is known
  bool is_leap = false;
};

std::vector<LunarMonth> BuildLunarMonths(const std::vector<double>& new_moons,
                                         const std::vector<SolarTermMoment>& terms) {
  std::vector<LunarMonth> months;
  // The last new moon only closes the month before it, so n moons give n − 1 months.
  for (std::size_t i = 0; i + 1 < new_moons.size(); ++i) {
    months.push_back(
        {LocalDayNumber(new_moons[i], LunarCalendarOffsetSeconds(new_moons[i])),
         LocalDayNumber(new_moons[i + 1], LunarCalendarOffsetSeconds(new_moons[i + 1])), false,
         false, std::nullopt, false});
  }
  for (const SolarTermMoment& term : terms) {
    // Only multiples of 30° are principal terms, the ones that decide leap months.
    if (term.longitude_degrees % 30 != 0) continue;
    const std::int64_t day = LocalDayNumber(term.jd_ut, LunarCalendarOffsetSeconds(term.jd_ut));
    for (LunarMonth& month : months) {
      // Whole days are compared, not moments: a term that falls on the day of a new moon belongs
      // to the month beginning that day, even if it comes some hours before the moon.
      if (day >= month.first_day && day < month.next_first_day) {
        month.has_principal_term = true;
        if (term.longitude_degrees == kWinterSolsticeLongitude) month.holds_winter_solstice = true;
      }
    }
  }

  // Number the months of every suì, from one winter-solstice month (month 11) to the next.
  std::vector<std::size_t> solstice_months;
  for (std::size_t i = 0; i < months.size(); ++i) {
    if (months[i].holds_winter_solstice) solstice_months.push_back(i);
  }
  // Months before the first solstice month, and from the last one on, get no number here.
  for (std::size_t s = 0; s + 1 < solstice_months.size(); ++s) {
    const std::size_t from = solstice_months[s];
    const std::size_t to = solstice_months[s + 1];
    const std::size_t length = to - from;
    if (length != 12 && length != 13) throw std::runtime_error("一歲的月數不是 12 或 13");
    // A month without a principal term is a leap month only when the span has 13 months; in a span
    // of 12 it is numbered like the others.
    bool leap_pending = length == 13;
    int number = 11;
    months[from].number = number;
    for (std::size_t i = from + 1; i < to; ++i) {
      // Only the first such month repeats the number before it. If the fourth month lacks a term,
      // the numbers run 11, 12, 1, leap 1, 2 and on to 10.
      if (leap_pending && !months[i].has_principal_term) {
        months[i].number = number;
        months[i].is_leap = true;
        leap_pending = false;
        continue;
      }
      number = number % 12 + 1;
      months[i].number = number;
    }
    if (leap_pending) throw std::runtime_error("十三個月的一歲裡找不到無中氣的月");
    if (number != 10) throw std::runtime_error("一歲的月序未回到十一月");
  }
  return months;
}

std::string MonthNumberText(const LunarMonth& month) {
  // The number must be set. A leap fourth month is written as 4.5.
  std::string text = std::to_string(*month.number);
  if (month.is_leap) text += ".5";
  return text;
}

void AppendRecord(std::string& text, const std::vector<int>& fields) {
  for (std::size_t i = 0; i < fields.size(); ++i) {
    if (i > 0) text += ',';
    text += std::to_string(fields[i]);
  }
  text += '\n';
}

std::vector<DataFile> BuildSolarTermFiles(const std::vector<SolarTermMoment>& terms) {
  // [year][month] of the month-opening term (節), as the UTC+8 rounded minute.
  std::array<std::array<std::optional<LocalMinute>, 13>, kLastSolarYear + 1> opening_terms{};
  for (const SolarTermMoment& term : terms) {
    // The odd multiples of 15° are the terms that open a month; the others are skipped.
    if (term.longitude_degrees % 30 != 15) continue;
    // 285° (小寒) opens January, 315° (立春) February, … 255° (大雪) December.
    const int month = Modulo((term.longitude_degrees - 285) / 30, 12) + 1;
    const LocalMinute moment = RoundToLocalMinute(term.jd_ut, kChinaStandardTimeSeconds);
    const int year = moment.date.year - kRepublicEraOffset;
    // The scan window is wider than the table, so terms outside it are dropped before the year is
    // used as an index.
    if (year < 1 || year > kLastSolarYear) continue;
    if (moment.date.month != month) throw std::runtime_error("節氣落在預期的月份之外");
    if (opening_terms[year][month]) throw std::runtime_error("同一個月有兩個節");
    opening_terms[year][month] = moment;
  }

  DataFile days_file{"SEG.DAT", {}};
  DataFile times_file{"BIG1.DAT", {}};
  for (int year = 1; year <= kLastSolarYear; ++year) {
    std::vector<int> days;
    std::vector<int> times;
    for (int month = 1; month <= 12; ++month) {
      const auto& moment = opening_terms[year][month];
      if (!moment) throw std::runtime_error("缺少某個月的節");
      days.push_back(moment->date.day);
      // Each month adds an hour and a minute, so a line of BIG1.DAT has 24 fields against 12 in
      // SEG.DAT.
      times.push_back(moment->hour);
      times.push_back(moment->minute);
    }
    AppendRecord(days_file.text, days);
    AppendRecord(times_file.text, times);
  }
  return {days_file, times_file};
}

std::vector<DataFile> BuildLunarFiles(const std::vector<LunarMonth>& months) {
  // Index of the first month (正月) of each lunar year 1 .. kLastLunarYear + 1.
  std::array<std::optional<std::size_t>, kLastLunarYear + 2> year_starts{};
  for (std::size_t i = 0; i < months.size(); ++i) {
    if (months[i].number != 1 || months[i].is_leap) continue;
    // A lunar year is named after the Gregorian year in which its first month begins.
    const int year = CivilFromDayNumber(months[i].first_day).year - kRepublicEraOffset;
    if (year >= 1 && year <= kLastLunarYear + 1) year_starts[year] = i;
  }
  // One year more than is written must be found, because a year's length is measured up to the
  // start of the next.
  for (int year = 1; year <= kLastLunarYear + 1; ++year) {
    if (!year_starts[year]) throw std::runtime_error("缺少某一農曆年的正月");
  }

  DataFile new_years{"NEWYEAR.DAT", {}};
  DataFile year_lengths{"MYEAR.DAT", {}};
  for (int year = 1; year <= kLastLunarYear; ++year) {
    const CivilDate first_day = CivilFromDayNumber(months[*year_starts[year]].first_day);
    AppendRecord(new_years.text, {first_day.month, first_day.day});
    // Both values are positions in the month list, so their difference is the number of months,
    // leap month included.
    AppendRecord(year_lengths.text,
                 {static_cast<int>(*year_starts[year + 1] - *year_starts[year])});
  }

  DataFile month_starts{"MOONDAY.DAT", {}};
  // Starts one month early, with the last month of the lunar year before year 1.
  const std::size_t first = *year_starts[1] - 1;
  // The start of year 122 is one past the last month of year 121, so adding 2 − 1 ends the table
  // on the second month of year 122.
  const std::size_t last = *year_starts[kLastLunarYear + 1] + kMonthsAfterLastLunarYear - 1;
  for (std::size_t i = first; i <= last; ++i) {
    if (i >= months.size() || !months[i].number) throw std::runtime_error("月份資料不足");
    const CivilDate first_day = CivilFromDayNumber(months[i].first_day);
    month_starts.text += MonthNumberText(months[i]) + ',' + std::to_string(first_day.month) + ',' +
                         std::to_string(first_day.day) + '\n';
  }
  return {new_years, year_lengths, month_starts};
}

DataFile BuildSixtyCycleFile() {
  DataFile file{"SIXTY.DAT", {}};
  for (int position = 1; position <= 60; ++position) {
    // The two counters run side by side: position 11 gives 1,11, position 13 gives 3,1 and
    // position 60 gives 10,12.
    AppendRecord(file.text, {(position - 1) % 10 + 1, (position - 1) % 12 + 1});
  }
  return file;
}

DataFile BuildYearDayOffsetFile() {
  DataFile file{"END_DAY.DAT", {}};
  const std::int64_t anchor = DayNumberFromCivil(kSixtyCycleAnchor);
  for (int year = 1; year <= kLastSolarYear; ++year) {
    const std::int64_t last_day_before =
        DayNumberFromCivil({year + kRepublicEraOffset - 1, 12, 31});
    // Year 1 looks at 31 December 1911, 13789 days before the anchor: −13789 folds to 11, so the
    // position is 12 and 1 January 1912 has position 13.
    const int position = Modulo(last_day_before - anchor, 60) + 1;
    // Position 60 is written as 0, so adding the day of the year and folding by 60 still works.
    AppendRecord(file.text, {position % 60});
  }
  return file;
}

}  // namespace

std::vector<DataFile> BuildCalendarDataFiles(const Ephemeris& ephemeris) {
  const double from = JulianDayAtUtMidnight(kScanStart);
  const double to = JulianDayAtUtMidnight(kScanEnd);
  const std::vector<SolarTermMoment> terms = FindSolarTerms(ephemeris, from, to);
  const std::vector<double> new_moons = FindNewMoons(ephemeris, from, to);

  std::vector<DataFile> files = BuildLunarFiles(BuildLunarMonths(new_moons, terms));
  // The returned vector lives until the loop ends, so its entries can be moved out.
  for (DataFile& file : BuildSolarTermFiles(terms)) files.push_back(std::move(file));
  files.push_back(BuildSixtyCycleFile());
  files.push_back(BuildYearDayOffsetFile());
  return files;
}

}  // namespace calendar_data
