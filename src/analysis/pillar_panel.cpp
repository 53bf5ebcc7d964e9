#include "analysis/stages.h"
#include "chart/layout.h"
#include "tables/symbol_tables.h"

namespace quorvel {

namespace {

using namespace layout::panel;

// 甲乙 木, 丙丁 火, 戊己 土, 庚辛 金, 壬癸 水; stem 0 none.
constexpr std::array<int, 11> ElementOfStem = {0, 1, 1, 2, 2, 3, 3, 4, 4, 5, 5};

// Places of 長生, 祿, 帝旺, 墓, 絕 of the branch's element; earth follows fire.
using LifeStages = std::array<int, 5>;
constexpr LifeStages WaterStages = {9, 12, 1, 5, 6};
constexpr LifeStages WoodStages = {12, 3, 4, 8, 9};
constexpr LifeStages FireStages = {3, 6, 7, 11, 12};
constexpr LifeStages MetalStages = {6, 9, 10, 2, 3};
constexpr std::array<LifeStages, 13> LifeStageTable = {{
    {},           // branch 0 of an unset pillar
    WaterStages,  // 子
    FireStages,   // 丑
    WoodStages,   // 寅
    WoodStages,   // 卯
    FireStages,   // 辰
    FireStages,   // 巳
    FireStages,   // 午
    FireStages,   // 未
    MetalStages,  // 申
    MetalStages,  // 酉
    FireStages,   // 戌
    WaterStages,  // 亥
}};

constexpr std::array<std::string_view, 6> TallyLabels = {"", "木:", "火:", "土:", "金:", "水:"};

// The branch opposite `branch`: the one broken by the month or clashed by the day.
int OpposingBranch(int branch) {
  const int opposing = branch + 6;
  return opposing > 12 ? opposing - 12 : opposing;
}

void DrawBracketedBranch(ChartSurface& surface, double openX, double branchX, double closeX,
                         int branch) {
  surface.PlaceText(openX, ClashRowY, "(");
  surface.PlaceText(branchX, ClashRowY, BranchName(branch));
  surface.PlaceText(closeX, ClashRowY, ")");
}

}  // namespace

void DrawStrengthColumn(const ChartRunState& state, ChartSurface& surface) {
  const int monthBranch = state.pillars.MonthBranch;
  // The rows are ordered by the element of the month: 木 spring, 火 summer, 土 earth months, 金,
  // 水.
  const std::string_view row = Lookup(StrengthRows, BranchElement(monthBranch), "StrengthRows");
  // Each strength is one three-byte character.
  for (std::size_t k = 0; k * 3 < row.size(); ++k) {
    surface.PlaceText(StrengthColumn, FirstElementRow + static_cast<double>(k),
                      row.substr(k * 3, 3));
  }
  DrawBracketedBranch(surface, MonthBreakOpenX, MonthBreakBranchX, MonthBreakCloseX,
                      OpposingBranch(monthBranch));
}

void DrawLifeStageRows(const ChartRunState& state, ChartSurface& surface) {
  surface.PlaceText(LifeStageX, LifeStageHeadingY, "生 祿 旺 墓 絕");
  const LifeStages& stages = Lookup(LifeStageTable, state.pillars.DayBranch, "LifeStageTable");
  surface.PlaceText(LifeStageX, LifeStageRowY,
                    {BranchName(stages[0]), " ", BranchName(stages[1]), " ", BranchName(stages[2]),
                     " ", BranchName(stages[3]), " ", BranchName(stages[4])});
  surface.PlaceText(
      VoidLabelX, VoidLabelY,
      {"空:", BranchName(state.VoidBranches.first), BranchName(state.VoidBranches.second)});
  DrawBracketedBranch(surface, DayClashOpenX, DayClashBranchX, DayClashCloseX,
                      OpposingBranch(state.pillars.DayBranch));
}

void DrawPillarPanel(const ChartRunState& state, ChartSurface& surface) {
  const Pillars& p = state.pillars;
  struct PillarColumn {
    double x;
    int stem;
    int branch;
  };
  const std::array<PillarColumn, 4> columns = {{{YearPillarColumn, p.YearStem, p.YearBranch},
                                                {MonthPillarColumn, p.MonthStem, p.MonthBranch},
                                                {DayPillarColumn, p.DayStem, p.DayBranch},
                                                {HourPillarColumn, p.HourStem, p.HourBranch}}};
  for (const PillarColumn& column : columns) {
    surface.PlaceText(column.x, PillarStemY, StemName(column.stem));
    surface.PlaceText(column.x, PillarBranchY, BranchName(column.branch));
  }

  std::array<int, 6> tallies{};
  for (int stem : {p.YearStem, p.MonthStem, p.DayStem, p.HourStem}) {
    ++tallies[Lookup(ElementOfStem, stem, "StemElement")];
  }
  for (int branch : {p.YearBranch, p.MonthBranch, p.DayBranch, p.HourBranch}) {
    ++tallies[BranchElement(branch)];
  }
  for (int element = 1; element <= 5; ++element) {
    surface.PlaceText(TallyColumn, FirstElementRow + element - 1,
                      {TallyLabels[element], tallies[element]});
  }
}

}  // namespace quorvel
