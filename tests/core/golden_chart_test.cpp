// Whole charts: a cast and its moment in, every placed text out, compared with
// golden files checked by hand.

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "app/chart_output.h"
#include "app/tool_options.h"
#include "console/chart_run.h"

namespace quorvel {
namespace {

struct GoldenCast {
  const char* name;
  const char* lines;  // line 1 first; 0 leaves the line empty
  std::array<int, 8> pillars;
};

std::string ReadFile(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream contents;
  contents << in.rdbuf();
  return contents.str();
}

std::string ChartOf(const GoldenCast& cast) {
  CastRecord record;
  ApplyTypedPillars(cast.pillars, record);
  ApplyLines(cast.lines, record);
  std::string message;
  RunEnvironment environment;
  environment.typedPillarOptionSelected = true;
  environment.showMessage = [&](const std::string& text) { message = text; };
  ChartSurface surface;
  ChartRun(record, environment, surface);
  std::string tsv = FormatAsTsv(surface);
  if (!message.empty()) tsv += "MSG\t\t" + message + "\n";
  return tsv;
}

class GoldenChart : public testing::TestWithParam<GoldenCast> {};

TEST_P(GoldenChart, MatchesHandCheckedPlacements) {
  const std::filesystem::path golden =
      std::filesystem::path("golden") / (std::string(GetParam().name) + ".tsv");
  const std::string actual = ChartOf(GetParam());
  if (std::getenv("QUORVEL_WRITE_GOLDEN") != nullptr) {
    std::ofstream(golden, std::ios::binary) << actual;
    GTEST_SKIP() << "wrote " << golden;
  }
  ASSERT_TRUE(std::filesystem::exists(golden)) << golden;
  const std::string expected = ReadFile(golden);
  std::istringstream expectedLines(expected), actualLines(actual);
  std::string want, got;
  for (int row = 1; std::getline(expectedLines, want); ++row) {
    ASSERT_TRUE(std::getline(actualLines, got)) << "chart ends before line " << row << ": " << want;
    ASSERT_EQ(want, got) << "line " << row;
  }
  EXPECT_FALSE(std::getline(actualLines, got)) << "extra placement: " << got;
}

INSTANTIATE_TEST_SUITE_P(
    TypedPillars, GoldenChart,
    testing::Values(
        // Empty lines, pillars never set: ends in the missing-day-stem message.
        GoldenCast{"kun_unset_pillars", "000000", {0, 0, 0, 0, 0, 0, 0, 0}},
        // All six old yang, day 甲子 in a 丙寅 month.
        GoldenCast{"qian_all_old_yang", "222222", {1, 1, 3, 3, 1, 1, 1, 1}},
        // 火地晉, wandering soul, hidden 子孫 on line 1.
        GoldenCast{"jin_wandering_soul", "333131", {2, 10, 3, 1, 9, 1, 4, 8}},
        // 巽為風 with lines 2 and 3 moving into 風地觀: inner reversal.
        GoldenCast{"xun_inner_reversal", "322311", {1, 5, 4, 4, 3, 7, 1, 7}},
        // 天風姤, top line moving: hidden 妻財 寅 void and clashed, 申 broken, 戌→未 退.
        GoldenCast{"gou_every_mark", "311112", {3, 7, 7, 3, 5, 9, 8, 10}}),
    [](const testing::TestParamInfo<GoldenCast>& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace quorvel
