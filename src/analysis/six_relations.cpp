/*
 * Names the relation of each line to a palace by reducing both to elements and reading a five by
 * five table. The primary lines are measured against the primary palace, the changed lines first
 * against that palace and then against their own. Palaces and branches must be known beforehand.
 * The hidden spirit and star stages read the primary relations left here.
 */
#include "analysis/stages.h"
#include "chart/layout.h"
#include "tables/symbol_tables.h"

namespace quorvel {

namespace {

using namespace layout::relations;

// These numbers are the row and column indices of the relation table and the tally indices of the
// pillar panel, so their order is fixed.
enum Element { None = 0, Wood = 1, Fire = 2, Earth = 3, Metal = 4, Water = 5 };

// By branch index: 子 丑 寅 卯 辰 巳 午 未 申 酉 戌 亥.
constexpr std::array<int, 13> ElementOfBranch = {None, Water, Earth, Wood,  Wood,  Earth, Fire,
                                                 Fire, Earth, Metal, Metal, Earth, Water};

// By palace index: 乾 兌 離 震 巽 坎 艮 坤.
constexpr std::array<int, 9> ElementOfPalace = {None, Metal, Metal, Fire, Wood,
                                                Wood, Water, Earth, Earth};

// [palace element][line element]
constexpr std::array<std::array<RelationName, 6>, 6> RelationTable = {{
    {},
    //      木       火       土       金       水
    {"", "兄弟", "子孫", "妻財", "官鬼", "父母"},  // 木
    {"", "父母", "兄弟", "子孫", "妻財", "官鬼"},  // 火
    {"", "官鬼", "父母", "兄弟", "子孫", "妻財"},  // 土
    {"", "妻財", "官鬼", "父母", "兄弟", "子孫"},  // 金
    {"", "子孫", "妻財", "官鬼", "父母", "兄弟"},  // 水
}};

}  // namespace

int BranchElement(int branch) {
  return Lookup(ElementOfBranch, branch, "BranchElement");
}

// Palace 1 is metal and branch 1 is water, so row 4, column 5 gives 子孫.
RelationName RelationOf(int palace, int branch) {
  const int palaceElement = Lookup(ElementOfPalace, palace, "PalaceElement");
  const int lineElement = Lookup(ElementOfBranch, branch, "BranchElement");
  const RelationName relation = RelationTable[palaceElement][lineElement];
  // Row 0 and column 0 hold empty names, so an unset palace or branch ends here instead of being
  // drawn as a blank.
  if (relation.empty()) {
    throw QuorvelError("六親無法判定：卦宮 " + std::to_string(palace) + "、地支 " +
                       std::to_string(branch));
  }
  return relation;
}

void DrawSixRelations(ChartRunState& state, ChartSurface& surface) {
  for (int line = 1; line <= 6; ++line) {
    state.PrimaryRelations[line] = RelationOf(state.PrimaryPalace, state.PrimaryBranches[line]);
    surface.PlaceText(PrimaryColumn, layout::LineRow(line), state.PrimaryRelations[line]);
  }
  for (int line = 1; line <= 6; ++line) {
    state.ChangedRelations[line] = RelationOf(state.PrimaryPalace, state.ChangedBranches[line]);
    surface.PlaceText(ChangedFromPrimaryPalaceColumn, layout::LineRow(line),
                      state.ChangedRelations[line]);
  }
  // Overwrites the relations stored by the loop before, so later readers get those of the changed
  // hexagram's own palace. The earlier values survive only as drawn text.
  for (int line = 1; line <= 6; ++line) {
    state.ChangedRelations[line] = RelationOf(state.ChangedPalace, state.ChangedBranches[line]);
    surface.PlaceText(ChangedOwnPalaceColumn, layout::LineRow(line),
                      {"(", state.ChangedRelations[line], ")"});
  }
}

}  // namespace quorvel
