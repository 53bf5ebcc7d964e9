/*
 * Puts single-character marks beside the branches. For 空, 破 and 沖 one shared routine walks the
 * primary, changed and hidden branches with a test built from the void pair, the month or the day.
 * For 進 and 退 each moving line's step from primary to changed branch is looked up in two tables.
 * Branches and palace relations must be filled first, and the void pair before its marks are
 * drawn.
 */
#include "analysis/stages.h"
#include "chart/layout.h"
#include "console/cast_record.h"

namespace quorvel {

namespace {

using namespace layout::marks;

// The three branch sets that carry marks, with their columns for one kind of mark.
struct MarkColumns {
  double primary;
  double changed;
  double hidden;
};

// Draws `mark` for every branch of the three sets that passes `test`: the
// primary lines, then the changed lines, then the hidden spirits.
template <typename Test>
void DrawMarks(const ChartRunState& state, ChartSurface& surface, std::string_view mark,
               MarkColumns columns, Test test) {
  for (int line = 1; line <= 6; ++line) {
    if (test(state.PrimaryBranches[line])) {
      surface.PlaceText(columns.primary, layout::LineRow(line), mark);
    }
  }
  for (int line = 1; line <= 6; ++line) {
    if (test(state.ChangedBranches[line])) {
      surface.PlaceText(columns.changed, layout::LineRow(line), mark);
    }
  }
  for (int line = 1; line <= 6; ++line) {
    // A palace line keeps its branch even when it hides nothing, so without the first check marks
    // would appear beside empty places.
    if (state.IsHiddenLine(line) && test(state.PalaceBranches[line])) {
      surface.PlaceText(columns.hidden, layout::LineRow(line), mark);
    }
  }
}

struct BranchMove {
  int from;
  int to;
};

// Each step stays within one element: four go to the next branch, with 12 to 1 closing the circle,
// and six go upward among the earth branches 2, 5, 8 and 11.
constexpr std::array<BranchMove, 10> AdvanceMoves = {
    {{12, 1}, {3, 4}, {6, 7}, {9, 10}, {2, 5}, {2, 8}, {2, 11}, {5, 8}, {5, 11}, {8, 11}}};
// Exactly the advance moves turned round, so no step can be in both tables.
constexpr std::array<BranchMove, 10> RetreatMoves = {
    {{1, 12}, {4, 3}, {7, 6}, {10, 9}, {11, 2}, {11, 5}, {11, 8}, {8, 2}, {8, 5}, {5, 2}}};

bool IsOneOf(const std::array<BranchMove, 10>& moves, int from, int to) {
  for (const BranchMove& move : moves) {
    if (move.from == from && move.to == to) return true;
  }
  return false;
}

bool IsMovingLine(const FieldValue& value) {
  const double number = value.AsNumber();
  return number == 2 || number == 4;
}

}  // namespace

// Counts back from the day to the branch on which its run of ten days began; the two branches that
// run does not reach are void. Stem 9 with branch 1 gives 1 - 8 = -7, plus 12 is 5, so branches 3
// and 4 are void.
VoidPair ComputeVoidBranches(int dayStem, int dayBranch) {
  int start = dayBranch - (dayStem - 1);
  if (start < 0) start += 12;
  switch (start) {
    case 1:
      return {11, 12};
    case 11:
      return {9, 10};
    case 9:
      return {7, 8};
    case 7:
      return {5, 6};
    case 5:
      return {3, 4};
    case 3:
      return {1, 2};
    default:
      return {};
  }
}

void DrawVoidMarks(const ChartRunState& state, ChartSurface& surface) {
  DrawMarks(state, surface, "空", {PrimaryVoidColumn, ChangedVoidColumn, HiddenVoidColumn},
            [&](int branch) { return state.VoidBranches.Holds(branch); });
}

void DrawMonthBreakMarks(const ChartRunState& state, ChartSurface& surface) {
  const int month = state.pillars.MonthBranch;
  DrawMarks(state, surface, "破",
            {PrimaryMonthBreakColumn, ChangedMonthBreakColumn, HiddenMonthBreakColumn},
            [&](int branch) { return BranchesClash(branch, month); });
}

void DrawDayClashMarks(const ChartRunState& state, ChartSurface& surface) {
  const int day = state.pillars.DayBranch;
  DrawMarks(state, surface, "沖",
            {PrimaryDayClashColumn, ChangedDayClashColumn, HiddenDayClashColumn},
            [&](int branch) { return BranchesClash(branch, day); });
}

void DrawAdvanceRetreatMarks(const ChartRunState& state, ChartSurface& surface) {
  for (int line = 1; line <= 6; ++line) {
    // A still line can also get a new branch when another line of its trigram moves, so the
    // branches alone do not show which lines moved.
    if (!IsMovingLine(state.LineValues[line])) continue;
    const int from = state.PrimaryBranches[line];
    const int to = state.ChangedBranches[line];
    if (IsOneOf(AdvanceMoves, from, to)) {
      surface.PlaceText(AdvanceRetreatColumn, layout::LineRow(line), "進");
    } else if (IsOneOf(RetreatMoves, from, to)) {
      surface.PlaceText(AdvanceRetreatColumn, layout::LineRow(line), "退");
    }
  }
}

}  // namespace quorvel
