/*
 * Looks up auxiliary stars and draws the branches on which they fall. The day's stars come from
 * the day stem and day branch, while the line stars take each primary line's branch as their base;
 * both share one star table. The second part also repeats each line's branch and relation, so the
 * najia and relation stages must have run.
 */
#include "analysis/stages.h"
#include "chart/layout.h"
#include "tables/symbol_tables.h"

namespace quorvel {

namespace {

using namespace layout::stars;

// 羊刃 by day stem; index 0 (no stem) gives branch 0.
constexpr std::array<int, 11> BladeTable = {0, 4, 3, 7, 6, 7, 6, 10, 9, 1, 12};

// 貴人 by day stem, two branches each.
constexpr std::array<std::array<int, 2>, 11> NobleTable = {
    {{0, 0}, {2, 8}, {1, 9}, {10, 12}, {10, 12}, {2, 8}, {1, 9}, {2, 8}, {3, 7}, {4, 6}, {4, 6}}};

// The values serve as column numbers in the star table and as indices of the drawing columns, so a
// change of order must be made in all three.
enum LineStar { 天醫, 孤辰, 寡宿, 驛馬, 劫煞, 華蓋, 咸池, 將星 };

// By base branch 子 … 亥, one column per star; index 0 gives branch 0.
constexpr std::array<std::array<int, 8>, 13> LineStarTable = {{
    {0, 0, 0, 0, 0, 0, 0, 0},
    {12, 3, 11, 3, 6, 5, 10, 1},   // 子
    {1, 3, 11, 12, 3, 2, 7, 10},   // 丑
    {2, 6, 2, 9, 12, 11, 4, 7},    // 寅
    {3, 6, 2, 6, 9, 8, 1, 4},      // 卯
    {4, 6, 2, 3, 6, 5, 10, 1},     // 辰
    {5, 9, 5, 12, 3, 2, 7, 10},    // 巳
    {6, 9, 5, 9, 12, 11, 4, 7},    // 午
    {7, 9, 5, 6, 9, 8, 1, 4},      // 未
    {8, 12, 8, 3, 6, 5, 10, 1},    // 申
    {9, 12, 8, 12, 3, 2, 7, 10},   // 酉
    {10, 12, 8, 9, 12, 11, 4, 7},  // 戌
    {11, 3, 11, 6, 9, 8, 1, 4},    // 亥
}};

// Base branch 1 with 驛馬, column 3, gives branch 3.
int StarOf(int baseBranch, LineStar star) {
  return Lookup(LineStarTable, baseBranch, "LineStarTable")[star];
}

}  // namespace

void DrawDayStars(const ChartRunState& state, ChartSurface& surface) {
  const int dayStem = state.pillars.DayStem;
  const int dayBranch = state.pillars.DayBranch;
  // The two heading rows are read downwards: 羊 over 刃, 驛 over 馬, 桃 over 花, 貴 over 人.
  surface.PlaceText(DayStarsX, DayStarsNameTopY, "羊  驛  桃  貴");
  surface.PlaceText(DayStarsX, DayStarsNameBottomY, "刃  馬  花  人");
  surface.PlaceText(BladeColumn, DayStarsY, BranchName(Lookup(BladeTable, dayStem, "BladeTable")));
  // Every stem has two such branches, drawn one below the other: stem 1 gives 2 and 8.
  const auto& nobles = Lookup(NobleTable, dayStem, "NobleTable");
  surface.PlaceText(NobleColumn, NobleFirstY, BranchName(nobles[0]));
  surface.PlaceText(NobleColumn, NobleSecondY, BranchName(nobles[1]));
  surface.PlaceText(PostHorseColumn, DayStarsY, BranchName(StarOf(dayBranch, 驛馬)));
  // 桃花 in the heading is the 咸池 column of the table; day branch 1 gives branch 10.
  surface.PlaceText(PeachBlossomColumn, DayStarsY, BranchName(StarOf(dayBranch, 咸池)));
}

void DrawLineStars(const ChartRunState& state, ChartSurface& surface) {
  for (int line = 1; line <= 6; ++line) {
    surface.PlaceText(LineBranchRelationColumn, layout::LineStarRow(line),
                      {BranchName(state.PrimaryBranches[line]), state.PrimaryRelations[line]});
  }
  surface.PlaceText(LineStarHeadingX, LineStarHeadingTopY, "天 孤 寡 驛 劫 華 咸 將");
  surface.PlaceText(LineStarHeadingX, LineStarHeadingBottomY, "醫 辰 宿 馬 煞 蓋 池 星");
  // Runs from the last heading column to the first. The position comes from the star's own column,
  // so this order affects only the sequence of placements, which the text output follows.
  for (LineStar star : {將星, 咸池, 華蓋, 劫煞, 驛馬, 寡宿, 孤辰, 天醫}) {
    for (int line = 1; line <= 6; ++line) {
      surface.PlaceText(LineStarColumns[star], layout::LineStarRow(line),
                        BranchName(StarOf(state.PrimaryBranches[line], star)));
    }
  }
}

}  // namespace quorvel
