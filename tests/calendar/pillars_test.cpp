#include "calendar/pillars.h"

#include <gtest/gtest.h>

#include <array>
#include <chrono>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "calendar/field_reader.h"
#include "calendar_test_support.h"

namespace quorvel {
namespace {

using namespace std::chrono;
using testing::ErrorOf;
using testing::TempFolder;

constexpr std::string_view kStems = "甲乙丙丁戊己庚辛壬癸";
constexpr std::string_view kBranches = "子丑寅卯辰巳午未申酉戌亥";

// Index 1.. of a character in a name list (each CJK character is 3 bytes in UTF-8).
int IndexIn(std::string_view names, std::string_view character) {
  const std::size_t at = names.find(character);
  EXPECT_NE(at, std::string_view::npos) << character;
  return static_cast<int>(at / 3) + 1;
}

struct StemBranch {
  int stem, branch;
};

// "戊子" as (5, 1).
StemBranch Named(std::string_view pair) {
  return {IndexIn(kStems, pair.substr(0, 3)), IndexIn(kBranches, pair.substr(3, 3))};
}

// Four pillars written as "甲申 丙子 戊子 己未".
Pillars Named4(std::string_view text) {
  const StemBranch y = Named(text.substr(0, 6));
  const StemBranch m = Named(text.substr(7, 6));
  const StemBranch d = Named(text.substr(14, 6));
  const StemBranch h = Named(text.substr(21, 6));
  return {y.stem, y.branch, m.stem, m.branch, d.stem, d.branch, h.stem, h.branch};
}

// Sixty-cycle position 0..59 (0 = 甲子) as stem and branch.
StemBranch CyclePair(long position) {
  const long p = ((position % 60) + 60) % 60;
  return {int(p % 10) + 1, int(p % 12) + 1};
}

std::string Describe(const Pillars& p) {
  std::ostringstream out;
  out << p.YearStem << "," << p.YearBranch << " " << p.MonthStem << "," << p.MonthBranch << " "
      << p.DayStem << "," << p.DayBranch << " " << p.HourStem << "," << p.HourBranch;
  return out.str();
}

// Four data files with every term on the 6th at 12:00 and every offset 0,
// except where a test sets them.
struct PillarData {
  std::array<std::array<int, 13>, 121> termDay{};
  std::array<std::array<int, 13>, 121> termHour{};
  std::array<std::array<int, 13>, 121> termMinute{};
  std::array<int, 121> dayOffset{};

  PillarData() {
    for (auto& year : termDay) year.fill(6);
    for (auto& year : termHour) year.fill(12);
  }

  void SetTerm(int year, int month, int day, int hour, int minute) {
    termDay[year][month] = day;
    termHour[year][month] = hour;
    termMinute[year][month] = minute;
  }

  void Write(const TempFolder& folder) const {
    std::ostringstream seg, big1, sixty, endDay;
    for (int y = 1; y <= 120; ++y) {
      for (int m = 1; m <= 12; ++m) {
        seg << termDay[y][m] << (m < 12 ? "," : "\r\n");
        big1 << termHour[y][m] << "," << termMinute[y][m] << (m < 12 ? "," : "\r\n");
      }
      endDay << dayOffset[y] << "\r\n";
    }
    for (int p = 0; p < 60; ++p) sixty << p % 10 + 1 << "," << p % 12 + 1 << "\r\n";
    folder.Write("SEG.DAT", seg.str());
    folder.Write("BIG1.DAT", big1.str());
    folder.Write("SIXTY.DAT", sixty.str());
    folder.Write("END_DAY.DAT", endDay.str());
  }
};

struct MomentCase {
  int year, month, day, hour, minute;  // year in the Republic era
  int stem, branch;                    // of the pillar the test looks at
};

enum class Pillar { Year, Month, Day, Hour };

StemBranch PillarOf(const Pillars& p, Pillar which) {
  switch (which) {
    case Pillar::Year:
      return {p.YearStem, p.YearBranch};
    case Pillar::Month:
      return {p.MonthStem, p.MonthBranch};
    case Pillar::Day:
      return {p.DayStem, p.DayBranch};
    case Pillar::Hour:
      break;
  }
  return {p.HourStem, p.HourBranch};
}

void ExpectPillar(const std::filesystem::path& folder, Pillar which,
                  const std::vector<MomentCase>& cases) {
  for (const MomentCase& c : cases) {
    const StemBranch got =
        PillarOf(ComputePillars(folder, c.year, c.month, c.day, c.hour, c.minute), which);
    EXPECT_EQ(got.stem, c.stem) << c.year + 1911 << "-" << c.month << "-" << c.day << " " << c.hour
                                << ":" << c.minute;
    EXPECT_EQ(got.branch, c.branch)
        << c.year + 1911 << "-" << c.month << "-" << c.day << " " << c.hour << ":" << c.minute;
  }
}

TEST(ComputePillarsTest, YearTurnsAtMidnightOfTheSpringTermDay) {
  const TempFolder folder;
  PillarData data;
  data.SetTerm(73, 2, 4, 23, 19);
  data.SetTerm(74, 2, 4, 5, 12);
  data.Write(folder);
  ExpectPillar(folder.Path(), Pillar::Year,
               {
                   {73, 2, 4, 0, 0, 1, 1},      // 甲子 from the start of the term's day
                   {73, 2, 3, 23, 59, 10, 12},  // 癸亥 the day before
                   {73, 1, 15, 12, 0, 10, 12},
                   {73, 12, 31, 23, 59, 1, 1},
                   {72, 6, 1, 12, 0, 10, 12},  // position 60
                   {1, 6, 1, 12, 0, 9, 1},     // 1912 壬子
                   {74, 2, 4, 5, 11, 2, 2},    // 乙丑
               });
  // Before the term's minute the month is still 丑, with the stem of the new year's 丑 month.
  ExpectPillar(folder.Path(), Pillar::Month,
               {
                   {73, 2, 4, 23, 18, 4, 2},  // 丁丑 in a 甲 year
                   {73, 2, 4, 23, 19, 3, 3},  // 丙寅
                   {74, 2, 4, 5, 11, 6, 2},   // 己丑 in an 乙 year
                   {74, 2, 4, 5, 12, 5, 3},   // 戊寅
                   {74, 2, 3, 23, 59, 4, 2},  // 丁丑, still the 甲 year
               });
}

TEST(ComputePillarsTest, MonthChangesAtTheTermsOwnMinute) {
  const TempFolder folder;
  PillarData data;
  data.SetTerm(73, 1, 6, 11, 41);
  data.Write(folder);
  ExpectPillar(folder.Path(), Pillar::Month,
               {
                   {73, 1, 5, 23, 59, 1, 1},    // 甲子: the 癸 year's 子 month
                   {73, 1, 6, 10, 59, 1, 1},    // earlier hour
                   {73, 1, 6, 11, 40, 1, 1},    // the minute before
                   {73, 1, 6, 11, 41, 2, 2},    // 乙丑 from the term's minute
                   {73, 1, 6, 12, 0, 2, 2},     // later hour
                   {73, 1, 7, 0, 0, 2, 2},      // later day
                   {73, 1, 15, 12, 0, 2, 2},    // year 癸亥 still
                   {73, 12, 6, 12, 0, 3, 1},    // 丙子 from the December term
                   {73, 12, 6, 11, 59, 2, 12},  // 乙亥 before it
               });
}

TEST(ComputePillarsTest, MonthStemsOfAJiaYear) {
  const TempFolder folder;
  PillarData{}.Write(folder);
  // 寅 丙, 卯 丁, 辰 戊, 巳 己, 午 庚, 未 辛, 申 壬, 酉 癸, 戌 甲, 亥 乙, 子 丙, then 丑 丁 in
  // January.
  std::vector<MomentCase> cases;
  const int stems[12] = {3, 4, 5, 6, 7, 8, 9, 10, 1, 2, 3, 4};
  for (int month = 2; month <= 13; ++month) {
    const int year = month == 13 ? 74 : 73;
    cases.push_back({year, (month - 1) % 12 + 1, 20, 12, 0, stems[month - 2], month % 12 + 1});
  }
  ExpectPillar(folder.Path(), Pillar::Month, cases);
}

TEST(ComputePillarsTest, DayPillarCountsFromTheYearOffset) {
  const TempFolder folder;
  PillarData data;
  data.dayOffset[73] = 59;  // 1984 has 29 February days
  data.dayOffset[74] = 0;
  data.Write(folder);
  ExpectPillar(folder.Path(), Pillar::Day,
               {
                   {73, 1, 1, 12, 0, 10, 12},   // n = 60: position 60 癸亥
                   {73, 2, 29, 12, 0, 9, 11},   // 壬戌
                   {73, 3, 1, 12, 0, 10, 12},   // n = 31 + 29 + 1 + 59 = 120
                   {73, 3, 2, 12, 0, 1, 1},     // 甲子
                   {73, 12, 31, 23, 59, 5, 5},  // n = 366 + 59: 戊辰, not moved at 23:00
                   {74, 1, 1, 0, 0, 1, 1},
                   {74, 3, 1, 12, 0, 10, 12},  // n = 31 + 28 + 1
               });
}

TEST(ComputePillarsTest, HourPillar) {
  const TempFolder folder;
  PillarData data;
  data.dayOffset[73] = 59;
  data.Write(folder);
  // 1984-03-02 is a 甲子 day, 1984-03-01 a 癸亥 day.
  ExpectPillar(folder.Path(), Pillar::Hour,
               {
                   {73, 3, 2, 0, 30, 1, 1},  // 甲子
                   {73, 3, 2, 0, 59, 1, 1},
                   {73, 3, 2, 1, 0, 2, 2},     // 乙丑
                   {73, 3, 2, 12, 0, 7, 7},    // 庚午
                   {73, 3, 2, 22, 59, 2, 12},  // 乙亥
                   {73, 3, 2, 23, 0, 3, 1},    // 丙子, the next day's 子 hour
                   {73, 3, 1, 23, 0, 1, 1},    // 癸 day: 9 + 0 + 2 gives 甲子
                   {73, 3, 1, 23, 59, 1, 1},
               });
  ExpectPillar(folder.Path(), Pillar::Day, {{73, 3, 2, 23, 0, 1, 1}});
  const int branches[24] = {1, 2, 2, 3, 3, 4,  4,  5,  5,  6,  6,  7,
                            7, 8, 8, 9, 9, 10, 10, 11, 11, 12, 12, 1};
  for (int hour = 0; hour < 24; ++hour) {
    EXPECT_EQ(ComputePillars(folder.Path(), 73, 3, 2, hour, 0).HourBranch, branches[hour]) << hour;
  }
}

TEST(ComputePillarsTest, RefusesMomentsOutsideTheTables) {
  const TempFolder folder;
  PillarData{}.Write(folder);
  struct Refused {
    int year, month, day, hour, minute;
    const char* message;
  };
  for (const Refused& c : std::vector<Refused>{
           {0, 1, 1, 0, 0, "年份 0 超出曆法資料的範圍（民國 1 至 120 年）"},
           {121, 1, 1, 0, 0, "年份 121 超出曆法資料的範圍（民國 1 至 120 年）"},
           {73, 0, 1, 0, 0, "月份 0 不在 1 至 12 之間"},
           {73, 13, 1, 0, 0, "月份 13 不在 1 至 12 之間"},
           {73, 1, 0, 0, 0, "民國 73 年 1 月沒有 0 日"},
           {73, 1, 32, 0, 0, "民國 73 年 1 月沒有 32 日"},
           {74, 2, 29, 0, 0, "民國 74 年 2 月沒有 29 日"},
           {73, 1, 1, -1, 0, "時 -1 不在 0 至 23 之間"},
           {73, 1, 1, 24, 0, "時 24 不在 0 至 23 之間"},
           {73, 1, 1, 0, -1, "分 -1 不在 0 至 59 之間"},
           {73, 1, 1, 0, 60, "分 60 不在 0 至 59 之間"},
       }) {
    EXPECT_EQ(
        ErrorOf([&] { ComputePillars(folder.Path(), c.year, c.month, c.day, c.hour, c.minute); }),
        c.message);
  }
  EXPECT_NO_THROW(ComputePillars(folder.Path(), 73, 2, 29, 23, 59)) << "1984 is a leap year";
}

TEST(ComputePillarsTest, ReadsTheFilesInOrderAndNamesTheFaultyOne) {
  const TempFolder folder;
  PillarData{}.Write(folder);
  const auto error = [&] {
    return ErrorOf([&] { ComputePillars(folder.Path(), 73, 5, 1, 12, 0); });
  };

  // Each file is read only after the ones before it.
  for (const char* name : {"SEG.DAT", "SIXTY.DAT", "BIG1.DAT", "END_DAY.DAT"}) {
    std::filesystem::remove(folder.Path() / name);
  }
  const TempFolder source;
  PillarData{}.Write(source);
  for (const char* name : {"SEG.DAT", "SIXTY.DAT", "BIG1.DAT", "END_DAY.DAT"}) {
    EXPECT_EQ(error(), std::string("找不到資料檔 ") + name);
    std::filesystem::copy_file(source.Path() / name, folder.Path() / name);
  }
  EXPECT_EQ(error(), "");

  // Fields beyond the counts are never read.
  std::ostringstream endDay;
  for (int y = 1; y <= 120; ++y) endDay << 0 << (y < 120 ? "," : ",甲子,x\r\n");
  folder.Write("END_DAY.DAT", endDay.str());
  EXPECT_EQ(error(), "");

  std::ostringstream shortSeg;
  for (int field = 1; field < 1440; ++field) shortSeg << "6\r\n";
  folder.Write("SEG.DAT", shortSeg.str());
  EXPECT_EQ(error(), "資料檔 SEG.DAT 在第 1440 個欄位前就結束了");
  std::filesystem::copy_file(source.Path() / "SEG.DAT", folder.Path() / "SEG.DAT",
                             std::filesystem::copy_options::overwrite_existing);

  folder.Write("SIXTY.DAT", "1,1\r\n2,丑\r\n");
  EXPECT_EQ(error(), "資料檔 SIXTY.DAT 第 4 個欄位「丑」不是數字");
  folder.Write("SIXTY.DAT", "1,1\r\n11,2\r\n");
  EXPECT_EQ(error(), "資料檔 SIXTY.DAT 第 3 個欄位「11」不在 1 至 10 之間");
  std::filesystem::copy_file(source.Path() / "SIXTY.DAT", folder.Path() / "SIXTY.DAT",
                             std::filesystem::copy_options::overwrite_existing);

  folder.Write("BIG1.DAT", "12,60\r\n");
  EXPECT_EQ(error(), "資料檔 BIG1.DAT 第 2 個欄位「60」不在 0 至 59 之間");
  folder.Write("BIG1.DAT", "12,5.5\r\n");
  EXPECT_EQ(error(), "資料檔 BIG1.DAT 第 2 個欄位「5.5」不是整數");
}

// ---- The real data ----

TEST(ComputePillarsRealData, KnownMoments) {
  SKIP_WITHOUT_REAL_DATA();
  struct Known {
    int year, month, day, hour, minute;  // Gregorian year
    const char* pillars;
  };
  for (const Known& k : std::vector<Known>{
           {2005, 1, 4, 14, 5, "甲申 丙子 戊子 己未"},
           {2000, 1, 1, 0, 0, "己卯 丙子 戊午 壬子"},
           {1949, 10, 1, 15, 0, "己丑 癸酉 甲子 壬申"},
           {1912, 2, 18, 12, 0, "壬子 壬寅 甲子 庚午"},
           {1984, 2, 4, 23, 30, "甲子 丙寅 戊辰 甲子"},  // late 子 hour: the next day's stem
           {2031, 12, 31, 23, 59, "辛亥 庚子 乙巳 戊子"},
           {2005, 2, 4, 0, 30, "乙酉 己丑 己未 甲子"},  // 立春 day, before the term
           // The first minute of each month-opening term of 2005.
           {2005, 1, 5, 14, 3, "甲申 丁丑 己丑 辛未"},
           {2005, 2, 4, 1, 43, "乙酉 戊寅 己未 乙丑"},
           {2005, 3, 5, 19, 45, "乙酉 己卯 戊子 壬戌"},
           {2005, 4, 5, 0, 34, "乙酉 庚辰 己未 甲子"},
           {2005, 5, 5, 17, 53, "乙酉 辛巳 己丑 癸酉"},
           {2005, 6, 5, 22, 2, "乙酉 壬午 庚申 丁亥"},
           {2005, 7, 7, 8, 17, "乙酉 癸未 壬辰 甲辰"},
           {2005, 8, 7, 18, 3, "乙酉 甲申 癸亥 辛酉"},
           {2005, 9, 7, 20, 57, "乙酉 乙酉 甲午 甲戌"},
           {2005, 10, 8, 12, 33, "乙酉 丙戌 乙丑 壬午"},
           {2005, 11, 7, 15, 42, "乙酉 丁亥 乙未 甲申"},
           {2005, 12, 7, 8, 33, "乙酉 戊子 乙丑 庚辰"},
       }) {
    const Pillars got =
        ComputePillars(testing::ProgramFolder(), k.year - 1911, k.month, k.day, k.hour, k.minute);
    EXPECT_EQ(Describe(got), Describe(Named4(k.pillars)))
        << k.year << "-" << k.month << "-" << k.day << " " << k.hour << ":" << k.minute << " "
        << k.pillars;
  }
}

struct TermMoment {
  int day, hour, minute;
};

// The month-opening term of every year 1..120 and month 1..12, from the data.
std::vector<std::array<TermMoment, 13>> ReadTerms() {
  FieldReader seg(testing::ProgramFolder() / "SEG.DAT");
  FieldReader big1(testing::ProgramFolder() / "BIG1.DAT");
  std::vector<std::array<TermMoment, 13>> terms(121);
  for (int y = 1; y <= 120; ++y) {
    for (int m = 1; m <= 12; ++m) {
      terms[y][m].day = seg.NextWholeNumber();
      terms[y][m].hour = big1.NextWholeNumber();
      terms[y][m].minute = big1.NextWholeNumber();
    }
  }
  return terms;
}

const sys_days kFirstJiaziDay = 1949y / 10 / 1;  // a 甲子 day

// Day, year and hour pillars of every day, each against a count of its own:
// days since a known 甲子 day, Gregorian years from 1984 甲子 turned on the
// day of 立春, and double-hours running on through the days.
TEST(ComputePillarsRealData, EveryDayAgainstContinuousCounts) {
  SKIP_WITHOUT_REAL_DATA();
  const auto terms = ReadTerms();
  long dayIndex = 0;
  for (sys_days day = 1912y / 1 / 1; day <= sys_days(2031y / 12 / 31); day += days(1)) {
    const year_month_day date(day);
    const int gregorianYear = int(date.year());
    const int year = gregorianYear - 1911;
    const int month = int(unsigned(date.month()));
    const int dayOfMonth = int(unsigned(date.day()));
    const int hour = int(dayIndex % 24);
    const int minute = int(dayIndex * 7 % 60);
    ++dayIndex;
    const Pillars got =
        ComputePillars(testing::ProgramFolder(), year, month, dayOfMonth, hour, minute);

    const long dayPosition = (day - kFirstJiaziDay).count();
    const StemBranch dayPillar = CyclePair(dayPosition);
    const bool beforeSpring = month == 1 || (month == 2 && dayOfMonth < terms[year][2].day);
    const StemBranch yearPillar = CyclePair(gregorianYear - 1984 - (beforeSpring ? 1 : 0));
    const int doubleHour = (hour + 1) / 2 % 12;  // 子 from 23:00
    const StemBranch hourPillar = CyclePair(dayPosition * 12 + doubleHour + (hour == 23 ? 12 : 0));
    const Pillars expected = {yearPillar.stem, yearPillar.branch, got.MonthStem,
                              got.MonthBranch, dayPillar.stem,    dayPillar.branch,
                              hourPillar.stem, hourPillar.branch};
    ASSERT_EQ(Describe(got), Describe(expected))
        << testing::IsoDate(date) << " " << hour << ":" << minute;
  }
}

// At the minute of every month-opening term the month pillar is the one that
// term opens, counted on from 丙寅 of February 1984; at the minute before it is
// the month before, except on the day of 立春, where the year has already
// turned and the 丑 month takes the new year's stem (twelve months on).
TEST(ComputePillarsRealData, MonthTurnsAtEveryTermMinute) {
  SKIP_WITHOUT_REAL_DATA();
  const auto terms = ReadTerms();
  for (int year = 1; year <= 120; ++year) {
    for (int month = 1; month <= 12; ++month) {
      const TermMoment& term = terms[year][month];
      const sys_days termDay =
          year_month_day(std::chrono::year(year + 1911), std::chrono::month(unsigned(month)),
                         std::chrono::day(unsigned(term.day)));
      const sys_time<minutes> at = termDay + hours(term.hour) + minutes(term.minute);
      const long monthsSince1984Yin = (year + 1911 - 1984) * 12L + (month - 2);
      for (const sys_time<minutes> moment : {at - minutes(1), at}) {
        const sys_days momentDay = floor<days>(moment);
        const year_month_day date(momentDay);
        const hh_mm_ss<minutes> time(moment - momentDay);
        const bool before = moment < at;
        long position = 2 + monthsSince1984Yin - (before ? 1 : 0);  // 丙寅 is position 2
        if (before && month == 2 && momentDay == termDay) position += 12;
        const StemBranch expected = CyclePair(position);
        const Pillars got = ComputePillars(testing::ProgramFolder(), int(date.year()) - 1911,
                                           int(unsigned(date.month())), int(unsigned(date.day())),
                                           int(time.hours().count()), int(time.minutes().count()));
        ASSERT_EQ(got.MonthStem, expected.stem)
            << testing::IsoDate(date) << " " << time.hours().count() << ":"
            << time.minutes().count();
        ASSERT_EQ(got.MonthBranch, expected.branch)
            << testing::IsoDate(date) << " " << time.hours().count() << ":"
            << time.minutes().count();
      }
    }
  }
}

}  // namespace
}  // namespace quorvel
