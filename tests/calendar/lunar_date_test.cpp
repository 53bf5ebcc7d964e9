/*
 * Checks ConvertToLunar, which turns a Republic-era date into a lunar date with the help of three
 * data files. The first tests generate small calendars with WriteLunarFiles, so the expected days
 * can be counted by hand, and then damage or remove files to check the messages. The tests on the
 * real data are skipped when those files are absent. They work out the expected date of each day
 * from the month records alone and also list where LiteralStepsReading gives another answer.
 */
#include "calendar/lunar_date.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <iostream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "calendar/field_reader.h"
#include "calendar_test_support.h"

namespace quorvel {

// Printed as 民國年/月/日 with a leap mark, or "empty".
void PrintTo(const LunarDate& date, std::ostream* out) {
  // GoogleTest finds PrintTo through the namespace of its argument, so it has to stand beside
  // LunarDate; in the unnamed namespace below it would not be found.
  if (date.IsEmpty) {
    *out << "empty";
    return;
  }
  *out << date.LunarYear << "/" << (date.IsLeapMonth ? "閏" : "") << date.LunarMonth << "/"
       << date.LunarDay;
}

namespace {

using namespace std::chrono;
using testing::ErrorOf;
using testing::TempFolder;

// The leading false is IsEmpty, which marks the result as a real date.
LunarDate Lunar(int year, int month, int day, bool leap = false) {
  return LunarDate{false, year, month, day, leap};
}

// A leap month follows the ordinary month of the same number: 4, then 4.5, then 5.
struct FixtureMonth {
  double number;  // a leap month carries .5
  int length;     // 29 or 30 days
};

// Lays the months end to end from the first day and writes the three files:
// the first month is record 1 (the month before lunar year 1), and every
// ordinary month 1 opens the next lunar year.
void WriteLunarFiles(const TempFolder& folder, sys_days firstDay,
                     const std::vector<FixtureMonth>& months) {
  // All three files come from one walk over the months, so they agree with each other. MOONDAY.DAT
  // gets number, month and day for each month, NEWYEAR.DAT the date of each month 1 after the
  // first record, and MYEAR.DAT the number of months in each lunar year.
  std::ostringstream moonDay, newYear, monthCounts;
  std::vector<int> counts;
  sys_days start = firstDay;
  for (std::size_t i = 0; i < months.size(); ++i) {
    const year_month_day date(start);
    const unsigned month = static_cast<unsigned>(date.month());
    const unsigned day = static_cast<unsigned>(date.day());
    moonDay << months[i].number << "," << month << "," << day << "\r\n";
    // The first record is left out even if its number is 1, because it belongs to the year before
    // lunar year 1.
    if (i > 0 && months[i].number == 1) {
      newYear << month << "," << day << "\r\n";
      counts.push_back(0);
    }
    // Leap months are counted too. The second month of the list must have number 1, since back()
    // needs the entry which that month adds.
    if (i > 0) ++counts.back();
    start += days(months[i].length);
  }
  for (int count : counts) monthCounts << count << "\r\n";
  folder.Write("MOONDAY.DAT", moonDay.str());
  folder.Write("NEWYEAR.DAT", newYear.str());
  folder.Write("MYEAR.DAT", monthCounts.str());
}

struct DateCase {
  int year, month, day;  // Republic era
  LunarDate expected;
};

void ExpectDates(const std::filesystem::path& folder, const std::vector<DateCase>& cases) {
  for (const DateCase& c : cases) {
    // The Republic year plus 1911 is the Gregorian year, which a failure prints for easy
    // comparison.
    EXPECT_EQ(ConvertToLunar(folder, c.year, c.month, c.day), c.expected)
        << c.year + 1911 << "-" << c.month << "-" << c.day;
  }
}

// Record 1 from 1912-01-31, lunar year 1 from 1912-03-01 with month 11 from
// 1912-12-21 and month 12 from 1913-01-20, lunar year 2 from the day after.
std::vector<FixtureMonth> TwoYears(int lengthOfMonth12) {
  std::vector<FixtureMonth> months = {{12, 30}};
  // Odd months get 30 days and even ones 29: month 1 gives 30 - 0 and month 2 gives 30 - 1. Months
  // 1 to 10 thus take 295 days, which leads from 1 March to 21 December 1912.
  for (int month = 1; month <= 11; ++month) months.push_back({double(month), 30 - (month + 1) % 2});
  // The length decides when lunar year 2 opens: counted from 20 January 1913, 30 days lead to 19
  // February and 29 days to 18 February.
  months.push_back({12, lengthOfMonth12});
  months.push_back({1, 30});
  months.push_back({2, 29});
  months.push_back({3, 30});
  return months;
}

TEST(ConvertToLunarTest, NewYearAndMonthsThatCrossTheGregorianYear) {
  const TempFolder folder;
  WriteLunarFiles(folder, sys_days(1912y / 1 / 31), TwoYears(30));
  // Most rows sit on the first or last day of a month, where a count that is off by one shows.
  // Month 11 runs from 21 December 1912 to 19 January 1913, so its days need both Gregorian years.
  // Days of 1913 before 19 February still belong to lunar year 1.
  ExpectDates(folder.Path(), {
                                 {1, 1, 30, LunarDate{}},  // before the first month of the data
                                 {1, 1, 31, Lunar(0, 12, 1)},
                                 {1, 2, 29, Lunar(0, 12, 30)},
                                 {1, 3, 1, Lunar(1, 1, 1)},
                                 {1, 12, 31, Lunar(1, 11, 11)},
                                 {2, 1, 1, Lunar(1, 11, 12)},
                                 {2, 1, 19, Lunar(1, 11, 30)},
                                 {2, 1, 20, Lunar(1, 12, 1)},
                                 {2, 1, 25, Lunar(1, 12, 6)},
                                 {2, 2, 18, Lunar(1, 12, 30)},
                                 {2, 2, 19, Lunar(2, 1, 1)},
                                 {2, 3, 15, Lunar(2, 1, 25)},
                                 {2, 3, 21, Lunar(2, 2, 1)},
                             });
}

TEST(ConvertToLunarTest, TwentyNineDayMonthBeforeTheNewYear) {
  const TempFolder folder;
  WriteLunarFiles(folder, sys_days(1912y / 1 / 31), TwoYears(29));
  // Taking every month as 30 days long would make 18 February day 30 of month 12 instead of New
  // Year's Day.
  ExpectDates(folder.Path(), {
                                 {2, 2, 17, Lunar(1, 12, 29)},
                                 {2, 2, 18, Lunar(2, 1, 1)},
                                 {2, 2, 19, Lunar(2, 1, 2)},
                             });
}

TEST(ConvertToLunarTest, MonthsOpeningOnTheFirstAndALeapMonth) {
  const TempFolder folder;
  // 1912 has 29 February days: months open on 1 February, 1 March and 30 March.
  WriteLunarFiles(folder, sys_days(1911y / 12 / 4),
                  {{12, 30}, {1, 29}, {2, 29}, {3, 29}, {4, 30}, {4.5, 29}, {5, 30}, {6, 29}});
  // March 1912 holds the start of two lunar months, on the 1st and the 30th, so the Gregorian
  // month alone does not pick the record. The leap month opens on 29 April and keeps number 4, and
  // only the flag tells it from the ordinary month 4.
  ExpectDates(folder.Path(), {
                                 {1, 1, 1, Lunar(0, 12, 29)},
                                 {1, 1, 2, Lunar(0, 12, 30)},
                                 {1, 1, 3, Lunar(1, 1, 1)},
                                 {1, 1, 31, Lunar(1, 1, 29)},
                                 {1, 2, 1, Lunar(1, 2, 1)},
                                 {1, 2, 29, Lunar(1, 2, 29)},
                                 {1, 3, 1, Lunar(1, 3, 1)},
                                 {1, 3, 29, Lunar(1, 3, 29)},
                                 {1, 3, 30, Lunar(1, 4, 1)},
                                 {1, 4, 29, Lunar(1, 4, 1, true)},
                                 {1, 5, 8, Lunar(1, 4, 10, true)},
                                 {1, 5, 27, Lunar(1, 4, 29, true)},
                                 {1, 5, 28, Lunar(1, 5, 1)},
                             });
}

TEST(ConvertToLunarTest, RefusesDatesOutsideTheCalendar) {
  const TempFolder folder;
  WriteLunarFiles(folder, sys_days(1912y / 1 / 31), TwoYears(30));
  struct Refused {
    int year, month, day;
    const char* message;
  };
  // The rows go from year to month to day, with values just outside each range. 29 February is
  // refused for Republic year 2, which is 1913, and the check after the loop accepts it for 1912.
  for (const Refused& c : std::vector<Refused>{
           {0, 1, 1, "年份 0 超出曆法資料的範圍（民國 1 至 120 年）"},
           {121, 1, 1, "年份 121 超出曆法資料的範圍（民國 1 至 120 年）"},
           {-5, 1, 1, "年份 -5 超出曆法資料的範圍（民國 1 至 120 年）"},
           {2, 0, 1, "月份 0 不在 1 至 12 之間"},
           {2, 13, 1, "月份 13 不在 1 至 12 之間"},
           {2, 3, 0, "民國 2 年 3 月沒有 0 日"},
           {2, 4, 31, "民國 2 年 4 月沒有 31 日"},
           {2, 2, 29, "民國 2 年 2 月沒有 29 日"},
       }) {
    EXPECT_EQ(ErrorOf([&] { ConvertToLunar(folder.Path(), c.year, c.month, c.day); }), c.message);
  }
  EXPECT_EQ(ConvertToLunar(folder.Path(), 1, 2, 29), Lunar(0, 12, 30)) << "1912 is a leap year";
}

TEST(ConvertToLunarTest, MissingShortOrDamagedFiles) {
  const TempFolder folder;
  WriteLunarFiles(folder, sys_days(1912y / 1 / 31), TwoYears(30));
  // The fixture has two New Year records of two fields each, so looking for a third stops before
  // field 5.
  EXPECT_EQ(ErrorOf([&] { ConvertToLunar(folder.Path(), 3, 1, 1); }),
            "資料檔 NEWYEAR.DAT 在第 5 個欄位前就結束了");
  // The last month of the data has no end.
  EXPECT_EQ(ErrorOf([&] { ConvertToLunar(folder.Path(), 2, 5, 1); }),
            "資料檔 MOONDAY.DAT 在第 49 個欄位前就結束了");

  // Each record has three fields, so the "x" in the middle of the third one is field 3 + 3 + 2 =
  // 8.
  folder.Write("MOONDAY.DAT", "12,1,31\r\n1,3,1\r\n2,x,31\r\n");
  EXPECT_EQ(ErrorOf([&] { ConvertToLunar(folder.Path(), 1, 3, 30); }),
            "資料檔 MOONDAY.DAT 第 8 個欄位「x」不是數字");
  // From 1 March to 30 April is 60 days, which no lunar month can last. The date asked for is 5
  // March, so the fault is reported although the day itself lies after a valid start.
  folder.Write("MOONDAY.DAT", "12,1,31\r\n1,3,1\r\n2,4,30\r\n");
  EXPECT_EQ(ErrorOf([&] { ConvertToLunar(folder.Path(), 1, 3, 5); }),
            "資料檔 MOONDAY.DAT 第 2 筆記錄的月份長 60 天，不是 29 或 30 天");
  folder.Write("MOONDAY.DAT", "12,1,31\r\n1,2,30\r\n");
  EXPECT_EQ(ErrorOf([&] { ConvertToLunar(folder.Path(), 1, 3, 5); }),
            "資料檔 MOONDAY.DAT 第 2 筆記錄的日期 1912 年 2 月 30 日不存在");

  // Each round writes a fresh set of files, because MOONDAY.DAT in the first folder is damaged by
  // now, and only one file may be absent at a time.
  for (const char* name : {"NEWYEAR.DAT", "MYEAR.DAT", "MOONDAY.DAT"}) {
    const TempFolder partial;
    WriteLunarFiles(partial, sys_days(1912y / 1 / 31), TwoYears(30));
    std::filesystem::remove(partial.Path() / name);
    EXPECT_EQ(ErrorOf([&] { ConvertToLunar(partial.Path(), 2, 6, 1); }),
              std::string("找不到資料檔 ") + name);
  }
}

// ---- The whole range of the real data ----

struct MonthStart {
  sys_days firstDay;
  double number;
  int lunarYear;
};

// Every month record of MOONDAY.DAT with its first day placed in the right
// Gregorian year and the lunar year counted from the ordinary months 1.
std::vector<MonthStart> ReadMonthStarts(const std::filesystem::path& folder) {
  FieldReader reader(folder / "MOONDAY.DAT");
  std::vector<MonthStart> starts;
  int gregorianYear = 0;
  unsigned previousMonth = 0;
  int lunarYear = 0;
  while (std::optional<FieldValue> number = reader.Next()) {
    const auto month = static_cast<unsigned>(reader.NextWholeNumber());
    const auto day = static_cast<unsigned>(reader.NextWholeNumber());
    if (starts.empty()) {
      // The records carry no year, so the first one decides it: a start in November or December
      // belongs to 1911, one earlier in the year to 1912.
      gregorianYear = month >= 11 ? 1911 : 1912;
    } else if (month < previousMonth) {
      // A smaller month number means that a new Gregorian year has begun. Two records in the same
      // month, such as the 1st and the 30th, leave the year unchanged.
      ++gregorianYear;
    }
    previousMonth = month;
    // The first record stays in lunar year 0. A leap month 1.5 is not equal to 1 and so does not
    // open another year.
    if (!starts.empty() && number->AsNumber() == 1) ++lunarYear;
    const year_month_day date{year(gregorianYear), std::chrono::month(month),
                              std::chrono::day(day)};
    // EXPECT is used because the ASSERT macros return without a value, which a function returning
    // a vector does not allow.
    EXPECT_TRUE(date.ok()) << "record " << starts.size() + 1;
    starts.push_back({sys_days(date), number->AsNumber(), lunarYear});
  }
  return starts;
}

// The search as first described, followed step by step on the same data
// (MOONDAY.DAT records held in memory). It is kept only to list the days on
// which those steps go wrong.
class LiteralStepsReading {
 public:
  explicit LiteralStepsReading(const std::filesystem::path& folder) {
    FieldReader counts(folder / "MYEAR.DAT");
    while (std::optional<FieldValue> count = counts.Next()) {
      monthCounts_.push_back(int(count->AsNumber()));
    }
    FieldReader newYearDates(folder / "NEWYEAR.DAT");
    while (std::optional<FieldValue> month = newYearDates.Next()) {
      // The loop's condition has already read the month, so the call here takes the day that
      // follows it in the file.
      newYears_.push_back({int(month->AsNumber()), newYearDates.NextWholeNumber()});
    }
    FieldReader months(folder / "MOONDAY.DAT");
    while (std::optional<FieldValue> number = months.Next()) {
      // The month gets its own statement so that it is read before the day, in the order of the
      // file.
      const int month = months.NextWholeNumber();
      records_.push_back({number->AsNumber(), month, months.NextWholeNumber()});
    }
  }

  LunarDate Convert(int Y, int M, int D) const {
    // Republic years start at 1 and the vector at 0. at() throws for a year without a record.
    const auto [NM, ND] = newYears_.at(Y - 1);
    const bool before = M < NM || (M == NM && D < ND);
    // A date before New Year's Day belongs to the previous lunar year, so one year less is summed.
    // The extra 10 then skips that year's first ten months, since such a date lies near its end.
    const int back = before ? 2 : 1;
    const int extra = before ? 10 : 0;
    long S = 0;
    for (int k = 1; k <= Y - back; ++k) S += monthCounts_.at(k - 1);
    // S is the number of months in the lunar years before the wanted one. Index 0 holds the month
    // before lunar year 1, so S + 1 is month 1 of that year; for year 1 this is index 1.
    std::size_t next = S + extra + 1;
    int Me = 0;
    LunarDate result;
    for (int examined = 0; examined < 14; ++examined) {
      const Record& r = records_.at(next++);
      // E is the day on which the month would end if it had 30 days. When that passes the end of
      // the Gregorian month, E becomes a day of the next one, Me: a start on 20 January gives 49 -
      // 31 = 18 February.
      int E = r.d + 29;
      const int L = LiteralMonthLength(r.m, Y);
      if (E > L) {
        E -= L;
        Me = r.m + 1 == 13 ? 1 : r.m + 1;
      }
      if ((r.m == M && D >= r.d) || (Me == M && D <= E)) {
        result.IsEmpty = false;
        result.LunarYear = back == 1 ? Y : Y - 1;
        if (r.m == M) result.LunarDay = D - r.d + 1;
        // Counts back from day 30, which falls on E: with E = 18, 5 February is day 30 - (18 - 5)
        // = 17.
        if (Me == M) result.LunarDay = 30 - (E - D);
        result.LunarMonth = int(std::floor(r.x));
        result.IsLeapMonth = r.x - std::floor(r.x) > 0;
        // next was already moved on when r was taken, so this is the record after r.
        const Record& r2 = records_.at(next);
        if (r2.m == Me && r2.d == E && D == r2.d) {
          result.LunarMonth = int(std::floor(r2.x));
          result.IsLeapMonth = r2.x - std::floor(r2.x) > 0;
          result.LunarDay = 1;
        }
        return result;
      }
    }
    return result;
  }

 private:
  struct Record {
    double x;
    int m, d;
  };
  static int LiteralMonthLength(int m, int Y) {
    constexpr int kLengths[13] = {0, 31, 0, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    // The rule of every fourth year is enough for 1912 to 2031, because 2000 was a leap year.
    if (m == 2) return (Y + 1911) % 4 == 0 ? 29 : 28;
    return kLengths[m];
  }
  std::vector<int> monthCounts_;
  std::vector<std::pair<int, int>> newYears_;
  std::vector<Record> records_;
};

TEST(ConvertToLunarRealData, KnownDates) {
  SKIP_WITHOUT_REAL_DATA();
  const std::filesystem::path folder = testing::ProgramFolder();
  // The rows include both sides of a New Year, the first day of two leap months, a date before the
  // data and the last day of the supported range.
  ExpectDates(folder, {
                          {94, 12, 31, Lunar(94, 12, 1)},  // 2005-12-31 十二月初一
                          {94, 2, 10, Lunar(94, 1, 2)},    // 2005-02-10 正月初二
                          {94, 2, 9, Lunar(94, 1, 1)},     // 2005-02-09 乙酉年正月初一
                          {94, 1, 20, Lunar(93, 12, 11)},  // 2005-01-20 甲申年十二月十一
                          {27, 3, 1, Lunar(27, 1, 30)},    // 1938-03-01 正月三十
                          {1, 1, 1, LunarDate{}},          // 1912-01-01, before the data
                          {1, 2, 18, Lunar(1, 1, 1)},      // 1912-02-18 壬子年正月初一
                          {9, 2, 20, Lunar(9, 1, 1)},      // 1920-02-20 庚申年正月初一
                          {73, 2, 2, Lunar(73, 1, 1)},     // 1984-02-02 甲子年正月初一
                          {106, 7, 23, Lunar(106, 6, 1, true)},  // 2017-07-23 閏六月初一
                          {109, 5, 23, Lunar(109, 4, 1, true)},  // 2020-05-23 閏四月初一
                          {109, 6, 21, Lunar(109, 5, 1)},        // 2020-06-21 五月初一
                          {120, 12, 31, Lunar(120, 11, 18)},     // 2031-12-31 十一月十八
                      });
}

TEST(ConvertToLunarRealData, EveryDayFollowsTheMonthRecords) {
  SKIP_WITHOUT_REAL_DATA();
  const std::filesystem::path folder = testing::ProgramFolder();
  const std::vector<MonthStart> starts = ReadMonthStarts(folder);
  ASSERT_GE(starts.size(), 2u);
  const LiteralStepsReading literal(folder);

  std::size_t holding = 0;  // index of the month that holds the day, once the data starts
  std::vector<std::string> literalWrong;
  std::map<int, int> literalWrongPerDecade;
  for (sys_days day = 1912y / 1 / 1; day <= sys_days(2031y / 12 / 31); day += days(1)) {
    while (holding + 1 < starts.size() && starts[holding + 1].firstDay <= day) ++holding;
    // A following record must exist, because the length of the current month is only known from
    // the start of the next one.
    ASSERT_LT(holding + 1, starts.size())
        << "the data ends before " << testing::IsoDate(year_month_day(day));
    // Keeps its default, an empty date, for the days before the first record.
    LunarDate expected;
    if (day >= starts[holding].firstDay) {
      const double number = starts[holding].number;
      // The first day of a month is day 1, so one is added to the distance. A number above its own
      // floor, such as 4.5, marks a leap month.
      expected =
          Lunar(starts[holding].lunarYear, int(std::floor(number)),
                int((day - starts[holding].firstDay).count()) + 1, number > std::floor(number));
    }
    const year_month_day date(day);
    const int y = int(date.year()) - 1911;
    const int m = int(unsigned(date.month()));
    const int d = int(unsigned(date.day()));
    // Stops at the first day that differs, so one error in the data does not produce thousands of
    // messages.
    ASSERT_EQ(ConvertToLunar(folder, y, m, d), expected) << testing::IsoDate(date);

    // A difference here does not fail the test; it is only collected for the list printed at the
    // end.
    if (literal.Convert(y, m, d) != expected) {
      std::ostringstream line;
      line << testing::IsoDate(date) << " ";
      PrintTo(literal.Convert(y, m, d), &line);
      line << " (is ";
      PrintTo(expected, &line);
      line << ")";
      literalWrong.push_back(line.str());
      // Integer division drops the last digit of the year, so 1938 is counted under 1930.
      ++literalWrongPerDecade[int(date.year()) / 10 * 10];
    }
  }

  // The literal steps go wrong in the ways the issue names; the list is printed for the notes.
  EXPECT_EQ(literal.Convert(94, 12, 31), Lunar(94, 11, 31));
  // The month opening on 9 February has E = 9 + 29 - 28 = 10 in March. The next record opens on 10
  // March, and the last comparison looks at day 10 without the month, so 10 February is taken for
  // day 1 of month 2.
  EXPECT_EQ(literal.Convert(94, 2, 10), Lunar(94, 2, 1));
  // The true month, opening on 31 January, wraps only into February and does not match March. The
  // search goes on to a later record with E = 20, where 30 - (20 - 1) gives 11.
  EXPECT_EQ(literal.Convert(27, 3, 1), Lunar(27, 1, 11));
  std::cout << "Days the literal steps get wrong: " << literalWrong.size() << "\n";
  for (const auto& [decade, count] : literalWrongPerDecade) {
    std::cout << "  " << decade << "s: " << count << "\n";
  }
  for (const std::string& line : literalWrong) std::cout << "  " << line << "\n";
}

}  // namespace
}  // namespace quorvel
