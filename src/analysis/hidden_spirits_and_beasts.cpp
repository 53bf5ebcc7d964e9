/*
 * Finds the relations missing from the primary hexagram and shows where the palace's own lines
 * would supply them, then writes the six beasts beside the lines. The first part needs the primary
 * palace and relations and leaves palace branches and relations for later marks; the second needs
 * only the day stem.
 */
#include "analysis/stages.h"
#include "chart/layout.h"
#include "tables/symbol_tables.h"

namespace quorvel {

namespace {

using namespace layout::spirits;

// Beast on line 1 by day stem 1..10; any other stem leaves it at 0.
constexpr std::array<int, 11> BeastStartByDayStem = {0, 1, 1, 2, 2, 3, 4, 5, 5, 6, 6};

}  // namespace

void ComputeHiddenSpirits(ChartRunState& state, ChartSurface& surface) {
  for (int p = 1; p <= 6; ++p) {
    // One table row serves all six lines, as the palace index stands for both the inner and the
    // outer trigram.
    state.PalaceBranches[p] = Lookup(NajiaBranchTable, state.PrimaryPalace, "NajiaBranchTable")[p];
  }
  for (int p = 1; p <= 6; ++p) {
    state.PalaceRelations[p] = RelationOf(state.PrimaryPalace, state.PalaceBranches[p]);
  }
  // A relation the primary hexagram shows somewhere hides nothing.
  for (int p = 1; p <= 6; ++p) {
    for (int q = 1; q <= 6; ++q) {
      if (state.PrimaryRelations[q] == state.PalaceRelations[p]) {
        state.PalaceRelations[p] = NoHiddenSpirit;
      }
    }
  }
  for (int p = 1; p <= 6; ++p) {
    if (state.IsHiddenLine(p)) {
      surface.PlaceText(HiddenSpiritColumn, layout::LineRow(p),
                        {state.PalaceRelations[p], " ", BranchName(state.PalaceBranches[p])});
    }
  }
}

void DrawSixBeasts(const ChartRunState& state, ChartSurface& surface) {
  const int dayStem = state.pillars.DayStem;
  const int beastStart = dayStem >= 1 && dayStem <= 10 ? BeastStartByDayStem[dayStem] : 0;
  for (int k = 1; k <= 6; ++k) {
    int beast = beastStart + k - 1;
    if (beast > 6) beast -= 6;
    surface.PlaceText(SixBeastColumn, layout::LineRow(k), SixBeastNames[beast]);
  }
}

}  // namespace quorvel
