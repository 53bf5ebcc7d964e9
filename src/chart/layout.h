#pragma once

// Where every column and place of the chart stands, in user coordinates
// (x 0..84 left to right, y 1.7..33 top to bottom).

namespace quorvel::layout {

// Line i of both hexagrams stands on row 23 - i (line 1 at 22, line 6 at 17).
constexpr double LineRow(int line) {
  return 23 - line;
}
// The line-star table puts line i on row 13 - i.
constexpr double LineStarRow(int line) {
  return 13 - line;
}

namespace header {
constexpr double BoxX = 33;
constexpr double BoxTopY = 3;
constexpr double BoxBottomY = 12;
constexpr double DateX = 1;
constexpr double GregorianDateY = 2;
constexpr double LunarDateY = 3;
constexpr double ColumnTitleX = 1;
constexpr double ColumnTitleY = 14;
}  // namespace header

// The two hexagrams.
namespace hexagram {
constexpr double PrimaryShiYingColumn = 19.5;
constexpr double PrimaryLineFirstColumn = 21.35;
constexpr double PrimaryLineSecondColumn = 22.88;
constexpr double MovingMarkColumn = 24.8;
constexpr double ArrowColumn = 39.5;
constexpr double ChangedLineFirstColumn = 61.25;
constexpr double ChangedLineSecondColumn = 62.78;
constexpr double ChangedShiYingColumn = 64.8;

constexpr double PrimaryPalaceX = 22, PrimaryPalaceY = 15;
constexpr double PrimaryLabelX = 33, PrimaryLabelY = 15;  // 遊魂卦 歸魂卦 六沖卦 六合卦
constexpr double PrimaryNameX = 30, PrimaryNameY = 14;
constexpr double BodyX = 52, BodyY = 11;  // 卦身
constexpr double ChangedPalaceX = 56, ChangedPalaceY = 15;
constexpr double ChangedLabelX = 67, ChangedLabelY = 15;
constexpr double ChangedNameX = 64, ChangedNameY = 14;
}  // namespace hexagram

namespace najia {
constexpr double PrimaryStemBranchNayinColumn = 30;
constexpr double ChangedStemBranchColumn = 53.5;
constexpr double ChangedNayinColumn = 72.5;
}  // namespace najia

namespace classes {
constexpr double InnerX = 62, OuterX = 72;
constexpr double ReversalY = 10;    // 反吟
constexpr double StandstillY = 11;  // 伏吟
}  // namespace classes

namespace relations {
constexpr double PrimaryColumn = 26;
constexpr double ChangedFromPrimaryPalaceColumn = 57.5;
constexpr double ChangedOwnPalaceColumn = 67;
}  // namespace relations

namespace spirits {
constexpr double SixBeastColumn = 2;
constexpr double HiddenSpiritColumn = 7;
}  // namespace spirits

// One-character marks beside the branches.
namespace marks {
constexpr double PrimaryDayClashColumn = 40.5;
constexpr double PrimaryVoidColumn = 42.1;
constexpr double PrimaryMonthBreakColumn = 43.7;
constexpr double AdvanceRetreatColumn = 45.3;
constexpr double ChangedDayClashColumn = 46.9;
constexpr double ChangedVoidColumn = 48.5;
constexpr double ChangedMonthBreakColumn = 50.1;
constexpr double HiddenDayClashColumn = 13.5;
constexpr double HiddenVoidColumn = 15.1;
constexpr double HiddenMonthBreakColumn = 16.7;
}  // namespace marks

// The pillar panel inside the header box.
namespace panel {
constexpr double StrengthColumn = 35;  // rows 4..8, 木 火 土 金 水
constexpr double FirstElementRow = 4;
constexpr double TallyColumn = 38;
constexpr double LifeStageX = 35, LifeStageHeadingY = 10, LifeStageRowY = 11;
constexpr double VoidLabelX = 52, VoidLabelY = 10;
constexpr double ClashRowY = 8;
constexpr double DayClashOpenX = 48, DayClashBranchX = 49, DayClashCloseX = 51;
constexpr double MonthBreakOpenX = 52, MonthBreakBranchX = 53, MonthBreakCloseX = 55;
constexpr double PillarStemY = 4, PillarBranchY = 6;
constexpr double YearPillarColumn = 57;
constexpr double MonthPillarColumn = 53;
constexpr double DayPillarColumn = 49;
constexpr double HourPillarColumn = 45;
}  // namespace panel

namespace stars {
constexpr double DayStarsX = 62, DayStarsNameTopY = 3, DayStarsNameBottomY = 4;
constexpr double DayStarsY = 6;
constexpr double BladeColumn = 62;
constexpr double PostHorseColumn = 65.5;
constexpr double PeachBlossomColumn = 68.8;
constexpr double NobleColumn = 72.2, NobleFirstY = 6, NobleSecondY = 7;

constexpr double LineBranchRelationColumn = 1;
constexpr double LineStarHeadingX = 9, LineStarHeadingTopY = 4, LineStarHeadingBottomY = 5;
// 天醫 孤辰 寡宿 驛馬 劫煞 華蓋 咸池 將星
constexpr double LineStarColumns[8] = {8.8, 11.5, 14.1, 16.8, 19.3, 21.9, 24.4, 26.8};
}  // namespace stars

}  // namespace quorvel::layout
