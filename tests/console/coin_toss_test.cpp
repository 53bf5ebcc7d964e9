/*
 * Checks how uniform draws become coin lines, feeding the tossing code either a scripted draw
 * source or the timer-seeded one. Scripted draws pin exact line codes and show which record fields
 * a cast overwrites. Timer-seeded draws can't be predicted, so they are judged by their
 * frequencies and range.
 */
#include "console/coin_toss.h"

#include <gtest/gtest.h>

#include <deque>
#include <map>

namespace quorvel {
namespace {

// The lambda owns its copy of the draws and uses them up from the front. The list must hold three
// for each line tossed, 18 for a cast, since front() on an empty deque is undefined.
UniformSource Sequence(std::deque<double> draws) {
  return [draws]() mutable {
    const double r = draws.front();
    draws.pop_front();
    return r;
  };
}

TEST(CoinToss, ThreeCoinsPerLineGiveTheLineValue) {
  // r × 10 + 1 odd (r in [0, 0.1), [0.2, 0.3) …) is a coin showing 1.
  const auto lines = TossSixLines(Sequence({0.05, 0.25, 0.85,    // 3 → old yang
                                            0.0, 0.45, 0.15,     // 2 → young yang
                                            0.65, 0.1, 0.99,     // 1 → young yin
                                            0.1, 0.3, 0.999999,  // 0 → old yin
                                            0.8, 0.8, 0.8,       // 3
                                            0.7, 0.7, 0.7}));    // 0
  EXPECT_EQ(lines, (std::array<std::string_view, 6>{"2", "1", "3", "4", "2", "4"}));
}

TEST(CoinToss, ReplacesOnlyTheSixLinesAndAllAsText) {
  CastRecord record;
  record.CASEA = TypedPillars;
  record.Year = FieldValue::Number(94);
  record.f初爻 = FieldValue::Number(1);
  record.SaveName = "NOW";
  record.古D1 = 5;
  // A draw of 0.0 gives 0 × 10 + 1 = 1, which is odd, so each line has three coins showing 1 and
  // becomes "2".
  CastByCoins(record, Sequence(std::deque<double>(18, 0.0)));
  for (int line = 1; line <= 6; ++line) {
    EXPECT_TRUE(record.Line(line).IsText());
    EXPECT_EQ(record.Line(line).AsText(), "2");
  }
  EXPECT_EQ(record.CASEA, TypedPillars);
  EXPECT_EQ(record.Year.AsNumber(), 94);
  EXPECT_EQ(record.SaveName, "NOW");
  EXPECT_EQ(record.古D1, 5);
}

TEST(CoinToss, TheTimerSeededSourceIsUniformAndGivesTheFourLinesAtTheirOdds) {
  std::map<std::string_view, int> counts;
  const UniformSource draw = TimerSeededSource();
  constexpr int casts = 4000;
  for (int i = 0; i < casts; ++i) {
    for (std::string_view line : TossSixLines(draw)) ++counts[line];
  }
  // Has to come before the lookups below, because counts[...] inserts a missing code with count 0.
  ASSERT_EQ(counts.size(), 4u);
  const double total = casts * 6;
  // With 24000 lines, 0.02 is more than six standard deviations from each expected share, so a
  // chance failure is very unlikely.
  EXPECT_NEAR(counts["2"] / total, 1.0 / 8, 0.02);
  EXPECT_NEAR(counts["1"] / total, 3.0 / 8, 0.02);
  EXPECT_NEAR(counts["3"] / total, 3.0 / 8, 0.02);
  EXPECT_NEAR(counts["4"] / total, 1.0 / 8, 0.02);
  for (int i = 0; i < 1000; ++i) {
    const double r = draw();
    ASSERT_GE(r, 0.0);
    ASSERT_LT(r, 1.0);
  }
}

}  // namespace
}  // namespace quorvel
