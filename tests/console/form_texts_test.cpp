/*
 * Pins the conversions between what is typed or picked on a form and the values a cast works with:
 * year text to number, list items to codes or indexes, and the check that a typed moment exists.
 * The last test covers another source of a moment, a std::tm turned into a clock reading. The
 * tests share no state.
 */
#include "console/form_texts.h"

#include <gtest/gtest.h>

#include "console/clock.h"
#include "error.h"

namespace quorvel {
namespace {

TEST(FormTexts, TypedYearReadsTheCharactersBeforeTheParenthesis) {
  EXPECT_EQ(TypedYear("100 (2011)"), 100);
  EXPECT_EQ(TypedYear("94 (2005)"), 94);
  EXPECT_EQ(TypedYear("94"), 94);
  EXPECT_EQ(TypedYear("民國/西元"), 0);
  // Only the first seven characters count: the Gregorian year is never read.
  EXPECT_EQ(TypedYear("       2005"), 0);
  // The text is cut to seven characters before the number is read, so the last three digits are
  // lost.
  EXPECT_EQ(TypedYear("1234567890"), 1234567);
  EXPECT_EQ(TypedYear("(94)"), 0);
}

TEST(FormTexts, ListItemsMatchExactly) {
  EXPECT_EQ(LineCodeOfItem("─ 少陽"), "1");
  EXPECT_EQ(LineCodeOfItem("Ｏ 老陽"), "2");
  EXPECT_EQ(LineCodeOfItem("-- 少陰"), "3");
  EXPECT_EQ(LineCodeOfItem("Ｘ 老陰"), "4");
  EXPECT_EQ(LineCodeOfItem("1"), std::nullopt);
  EXPECT_EQ(LineCodeOfItem("─少陽"), std::nullopt);
  EXPECT_EQ(StemIndexOfItem("癸"), 10);
  EXPECT_EQ(StemIndexOfItem("子"), std::nullopt);
  EXPECT_EQ(StemIndexOfItem(""), std::nullopt);
  // Two blanks are entry 0 of the stem table, yet they must not count as a picked stem.
  EXPECT_EQ(StemIndexOfItem("  "), std::nullopt);
  EXPECT_EQ(BranchIndexOfItem("亥"), 12);
  const std::vector<std::string> years = YearItems();
  ASSERT_EQ(years.size(), 48u);
  EXPECT_EQ(years.front(), "73 (1984)");
  // A Republic year is the Gregorian year less 1911: index 26 is year 73 + 26 = 99, shown with 99
  // + 1911 = 2010.
  EXPECT_EQ(years[26], "99 (2010)");
  EXPECT_EQ(years.back(), "120 (2031)");
}

TEST(FormTexts, OnlyMomentsThatExistPass) {
  struct Case {
    TypedMoment moment;
    bool exists;
  };
  // February 29 follows the Gregorian year: 93 is 2004 and 89 is 2000, both leap years, while 94
  // is 2005. Years 1 and 120 are the outermost that pass, and fractions are refused, not rounded.
  const Case cases[] = {
      {{94, 1, 4, 14, 5}, true},   {{93, 2, 29, 0, 0}, true},     {{89, 2, 29, 23, 59}, true},
      {{1, 1, 1, 0, 0}, true},     {{120, 12, 31, 23, 59}, true}, {{94, 2, 29, 0, 0}, false},
      {{189, 2, 29, 0, 0}, false}, {{94, 4, 31, 0, 0}, false},    {{94, 13, 1, 0, 0}, false},
      {{94, 0, 1, 0, 0}, false},   {{94, 1, 0, 0, 0}, false},     {{94, 1, 4, 24, 0}, false},
      {{94, 1, 4, 0, 60}, false},  {{0, 1, 4, 0, 0}, false},      {{121, 1, 4, 0, 0}, false},
      {{94.5, 1, 4, 0, 0}, false}, {{94, 1, 4, -1, 0}, false},    {{94, 1, 4, 0, 0.5}, false},
  };
  for (const Case& c : cases) {
    const TypedMoment& m = c.moment;
    const std::string what = std::to_string(m.Year) + "/" + std::to_string(m.Month) + "/" +
                             std::to_string(m.Day) + " " + std::to_string(m.Hour) + ":" +
                             std::to_string(m.Minute);
    if (c.exists) {
      EXPECT_NO_THROW(CheckTypedMoment(m)) << what;
    } else {
      EXPECT_THROW(CheckTypedMoment(m), QuorvelError) << what;
    }
  }
}

TEST(Clock, ReadsTheRepublicYearAndTheDayHour) {
  std::tm afternoon{};
  // std::tm counts years from 1900 and months from 0, so 105 and 11 must read as year 105 + 1900 -
  // 1911 = 94 and month 12. The 59 seconds are dropped and don't round the minute up.
  afternoon.tm_year = 2005 - 1900;
  afternoon.tm_mon = 11;
  afternoon.tm_mday = 25;
  afternoon.tm_hour = 13;
  afternoon.tm_min = 5;
  afternoon.tm_sec = 59;
  EXPECT_EQ(ReadingOf(afternoon), (ClockReading{94, 12, 25, 13, 5}));
  std::tm midnight = afternoon;
  midnight.tm_hour = 0;
  midnight.tm_min = 15;
  EXPECT_EQ(ReadingOf(midnight).Hour, 0);
  EXPECT_EQ(ReadingOf(midnight).Minute, 15);
}

}  // namespace
}  // namespace quorvel
