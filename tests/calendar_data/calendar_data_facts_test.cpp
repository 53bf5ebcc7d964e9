// The shipped calendar data files against dates published in almanacs and observatory tables,
// and against the record layout that the lunar-date search depends on.

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

namespace {

// Republic year 1 is 1912, so 2005 becomes 2005 - 1911 = 94.
constexpr int kRepublicEraOffset = 1911;

// Flattens a file into one list: a comma and a newline both end a field, so record boundaries
// vanish and callers find values by position alone. An empty field makes std::stod throw instead
// of counting as 0.
std::vector<double> ReadFields(const std::string& name) {
  const std::filesystem::path path = std::filesystem::path(QUORVEL_DATA_DIR) / name;
  std::ifstream in(path, std::ios::binary);
  EXPECT_TRUE(in) << path;
  std::stringstream whole;
  whole << in.rdbuf();
  const std::string text = whole.str();
  // The loop below stores a field only when it meets a separator, so without the final newline the
  // last value would be dropped.
  EXPECT_TRUE(!text.empty() && text.back() == '\n') << name << " must end with a newline";
  EXPECT_EQ(text.find_first_of(" \t\r"), std::string::npos) << name << " holds blanks or CR";

  std::vector<double> fields;
  std::string field;
  for (const char c : text) {
    if (c == ',' || c == '\n') {
      // std::stod stops quietly at the first character it can't use; comparing the consumed length
      // with the field's size catches something like "12x".
      std::size_t used = 0;
      fields.push_back(std::stod(field, &used));
      EXPECT_EQ(used, field.size()) << name << ": field \"" << field << "\"";
      field.clear();
    } else {
      field += c;
    }
  }
  return fields;
}

// Julian day number of a Gregorian date, so that subtracting two results gives the days between
// them. Years are counted from March, which puts the leap day last: January and February get a = 1
// and belong to the year before. For 2000-01-01, y = 6799 and m = 10, and the result is 2451545.
std::int64_t DayNumber(int year, int month, int day) {
  const std::int64_t a = (14 - month) / 12;
  const std::int64_t y = year + 4800 - a;
  const std::int64_t m = month + 12 * a - 3;
  return day + (153 * m + 2) / 5 + 365 * y + y / 4 - y / 100 + y / 400 - 32045;
}

// The number is a double because a leap month carries the number of the month it follows plus 0.5,
// so a leap second month is 2.5.
struct LunarMonthRecord {
  double number = 0;
  int gregorian_year = 0;
  int month = 0;
  int day = 0;
  std::int64_t first_day = 0;
  int lunar_year = 0;  // 0 for the month before the first 正月
};

// The all-zero default doubles as the answer for a date that no month covers.
struct LunarDate {
  int year = 0;
  int month = 0;
  bool leap = false;
  int day = 0;
  friend bool operator==(const LunarDate&, const LunarDate&) = default;
};

std::ostream& operator<<(std::ostream& out, const LunarDate& date) {
  return out << date.year << (date.leap ? " 閏" : " ") << date.month << "月" << date.day << "日";
}

class CalendarData : public testing::Test {
 protected:
  // Runs before each test in the fixture, so every test starts from freshly read files.
  void SetUp() override {
    new_years_ = ReadFields("NEWYEAR.DAT");
    year_lengths_ = ReadFields("MYEAR.DAT");
    term_days_ = ReadFields("SEG.DAT");
    term_times_ = ReadFields("BIG1.DAT");
    sixty_ = ReadFields("SIXTY.DAT");
    day_offsets_ = ReadFields("END_DAY.DAT");
    // The month file keeps no Gregorian year: it starts in 1912, and the year goes up
    // whenever the Gregorian month drops.
    const std::vector<double> fields = ReadFields("MOONDAY.DAT");
    // Records are triples of month number, Gregorian month and day. A fatal failure here also
    // keeps the test body from running on partial data.
    ASSERT_EQ(fields.size() % 3, 0u);
    int year = 1912;
    int lunar_year = 0;
    for (std::size_t i = 0; i < fields.size(); i += 3) {
      const int month = static_cast<int>(fields[i + 1]);
      const int day = static_cast<int>(fields[i + 2]);
      // Going from a December start to a January one gives 1 < 12 and raises the year. The
      // comparison is strict, so two lunar months starting in the same Gregorian month stay in one
      // year.
      if (!months_.empty() && month < months_.back().month) ++year;
      // Only exactly 1 opens a lunar year; a leap first month, 1.5, would not.
      if (fields[i] == 1) ++lunar_year;
      months_.push_back({fields[i], year, month, day, DayNumber(year, month, day), lunar_year});
    }
  }

  // The month whose first day is on or before the date and whose successor starts after it.
  LunarDate LunarDateOf(int year, int month, int day) const {
    const std::int64_t date = DayNumber(year, month, day);
    // Stops one short of the end because the last record has no successor to bound it; dates from
    // its first day on get the empty result.
    for (std::size_t i = 0; i + 1 < months_.size(); ++i) {
      if (months_[i].first_day <= date && date < months_[i + 1].first_day) {
        const double number = months_[i].number;
        // Truncation splits the number: 2.5 gives month 2 with leap set, 3 gives month 3 without.
        // Adding 1 makes the month's first day day 1, not 0.
        return {months_[i].lunar_year, static_cast<int>(number), number != static_cast<int>(number),
                static_cast<int>(date - months_[i].first_day + 1)};
      }
    }
    return {};
  }

  std::string DayPillar(int year, int month, int day) const {
    constexpr std::string_view kStems[] = {"甲", "乙", "丙", "丁", "戊",
                                           "己", "庚", "辛", "壬", "癸"};
    constexpr std::string_view kBranches[] = {"子", "丑", "寅", "卯", "辰", "巳",
                                              "午", "未", "申", "酉", "戌", "亥"};
    // Day of the year, counted from 1, plus that year's offset. The first offset belongs to 1912,
    // so 1949 reads index 37.
    const std::int64_t n =
        DayNumber(year, month, day) - DayNumber(year, 1, 1) + 1 +
        static_cast<std::int64_t>(day_offsets_.at(year - kRepublicEraOffset - 1));
    // Positions run from 1 to 60, so a multiple of 60 must become 60 rather than 0: n = 120 reads
    // fields 118 and 119, while n = 61 reads fields 0 and 1.
    const std::size_t position = n % 60 == 0 ? 60 : n % 60;
    const auto stem = static_cast<std::size_t>(sixty_.at(2 * (position - 1)));
    const auto branch = static_cast<std::size_t>(sixty_.at(2 * (position - 1) + 1));
    return std::string(kStems[stem - 1]) + std::string(kBranches[branch - 1]);
  }

  // Flat lists in file order: the term lists run month by month within each year, with one day per
  // month in term_days_ but an hour and a minute in term_times_.
  std::vector<double> new_years_, year_lengths_, term_days_, term_times_, sixty_, day_offsets_;
  std::vector<LunarMonthRecord> months_;
};

// The lunar files span 121 years, the solar ones 120: 120 * 12 = 1440 term days and twice as many
// time fields.
TEST_F(CalendarData, FilesHoldTheirFieldCounts) {
  EXPECT_EQ(new_years_.size(), 2u * 121);
  EXPECT_EQ(year_lengths_.size(), 121u);
  EXPECT_EQ(term_days_.size(), 1440u);
  EXPECT_EQ(term_times_.size(), 2880u);
  EXPECT_EQ(sixty_.size(), 120u);
  EXPECT_EQ(day_offsets_.size(), 120u);
}

// The search skips 1 + the months of the earlier years and expects 正月 of the year next.
TEST_F(CalendarData, MonthRecordsLineUpWithNewYearsAndYearLengths) {
  std::size_t months_before = 0;
  for (int k = 1; k <= 121; ++k) {
    // Record 1 is the month before the first 正月, so lunar year 1 starts at record 2; if it has 12
    // months, the next starts at record 14.
    const std::size_t record = 2 + months_before;  // counted from 1
    ASSERT_LE(record, months_.size());
    const LunarMonthRecord& first = months_[record - 1];
    EXPECT_EQ(first.number, 1) << "lunar year " << k;
    EXPECT_EQ(first.gregorian_year, kRepublicEraOffset + k);
    EXPECT_EQ(first.month, new_years_[2 * (k - 1)]) << "lunar year " << k;
    EXPECT_EQ(first.day, new_years_[2 * (k - 1) + 1]) << "lunar year " << k;
    const double length = year_lengths_[k - 1];
    EXPECT_TRUE(length == 12 || length == 13) << "lunar year " << k;
    months_before += static_cast<std::size_t>(length);
  }
  // Two months past the last lunar year, so a search of any 2031 date finds its records.
  EXPECT_GE(months_.size(), months_before + 3);
  // Also checks the Gregorian years inferred in SetUp, since a wrong year would stretch or shrink
  // a gap far beyond 30 days.
  for (std::size_t i = 1; i < months_.size(); ++i) {
    const std::int64_t length = months_[i].first_day - months_[i - 1].first_day;
    EXPECT_TRUE(length == 29 || length == 30) << "MOONDAY.DAT record " << i;
  }
}

TEST_F(CalendarData, PublishedLunarDates) {
  struct Case {
    int year, month, day;
    LunarDate expected;
  };
  const Case cases[] = {
      {1912, 2, 18, {1, 1, false, 1}},    // 壬子 new year
      {1912, 2, 17, {0, 12, false, 30}},  // the month just before the data's first year
      {1914, 11, 17, {3, 10, false, 1}},  // new moon 23:47 Beijing mean time, 00:01 UTC+8
      {1916, 2, 3, {5, 1, false, 1}},     // likewise, 23:51 mean time
      {1920, 11, 10, {9, 10, false, 1}},  // likewise, 23:50 mean time
      {1938, 3, 1, {27, 1, false, 30}},     {1949, 1, 29, {38, 1, false, 1}},
      {2005, 2, 9, {94, 1, false, 1}},      {2005, 2, 10, {94, 1, false, 2}},
      {2005, 12, 31, {94, 12, false, 1}},   {2023, 3, 22, {112, 2, true, 1}},  // 閏二月初一
      {2023, 4, 20, {112, 3, false, 1}},    {2031, 1, 23, {120, 1, false, 1}},
      {2031, 12, 31, {120, 11, false, 18}}, {2032, 2, 11, {121, 1, false, 1}},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(LunarDateOf(c.year, c.month, c.day), c.expected)
        << c.year << "-" << c.month << "-" << c.day;
  }
}

TEST_F(CalendarData, PublishedLeapMonths) {
  struct Case {
    int gregorian_year;
    int leap_after;  // 0: no leap month
  };
  const Case cases[] = {{1914, 5}, {1984, 10}, {2005, 0}, {2006, 7}, {2012, 4},
                        {2014, 9}, {2017, 6},  {2020, 4}, {2023, 2}, {2024, 0},
                        {2025, 6}, {2028, 5},  {2031, 3}};
  for (const Case& c : cases) {
    const int lunar_year = c.gregorian_year - kRepublicEraOffset;
    int leap_after = 0;
    int month_count = 0;
    for (const LunarMonthRecord& month : months_) {
      if (month.lunar_year != lunar_year) continue;
      ++month_count;
      // A fraction marks the leap month, and truncating it leaves the month it follows: 2.5 gives
      // 2.
      if (month.number != static_cast<int>(month.number)) {
        EXPECT_EQ(month.number - static_cast<int>(month.number), 0.5);
        leap_after = static_cast<int>(month.number);
      }
    }
    EXPECT_EQ(leap_after, c.leap_after) << c.gregorian_year;
    EXPECT_EQ(month_count, c.leap_after == 0 ? 12 : 13) << c.gregorian_year;
    EXPECT_EQ(year_lengths_[lunar_year - 1], month_count) << c.gregorian_year;
  }
}

// As the published term tables give them: UTC+8, to the minute.
TEST_F(CalendarData, PublishedMonthOpeningTerms) {
  struct Case {
    int year, month, day, hour, minute;
  };
  const Case cases[] = {
      {1984, 2, 4, 23, 19},   // 立春
      {2000, 2, 4, 20, 40},   // 立春
      {2005, 1, 5, 14, 3},    // 小寒
      {2005, 2, 4, 1, 43},    // 立春
      {2023, 12, 7, 17, 33},  // 大雪
      {2024, 2, 4, 16, 27},   // 立春
  };
  for (const Case& c : cases) {
    // For February 2005 this is 12 * (94 - 1) + 1 = 1117, with the hour at 2234 and the minute at
    // 2235.
    const std::size_t index = 12 * (c.year - kRepublicEraOffset - 1) + (c.month - 1);
    EXPECT_EQ(term_days_.at(index), c.day) << c.year << "/" << c.month;
    EXPECT_EQ(term_times_.at(2 * index), c.hour) << c.year << "/" << c.month;
    EXPECT_EQ(term_times_.at(2 * index + 1), c.minute) << c.year << "/" << c.month;
  }
}

// Each year has its own offset, so the dates reach the first and last offsets and both sides of
// the turn into 2000, where 丁巳 must be followed by 戊午.
TEST_F(CalendarData, DayPillarsFollowTheSixtyCycle) {
  EXPECT_EQ(DayPillar(1949, 10, 1), "甲子");
  EXPECT_EQ(DayPillar(2000, 1, 1), "戊午");
  // Across a year boundary and a leap day the cycle runs on without a gap.
  EXPECT_EQ(DayPillar(1912, 1, 1), "丙子");
  EXPECT_EQ(DayPillar(2031, 12, 31), "乙巳");
  EXPECT_EQ(DayPillar(1999, 12, 31), "丁巳");
  // Sixty days is one whole cycle, so the pillar of 2000-01-01 comes back.
  EXPECT_EQ(DayPillar(2000, 3, 1), "戊午");  // 31 + 29 days after 2000-01-01
}

}  // namespace
