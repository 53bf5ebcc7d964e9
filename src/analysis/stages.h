#pragma once

// The analysis stages of the chart run, in the order the run calls them. Each
// reads the run state, computes, fills what later stages read, and draws.

#include <string_view>

#include "analysis/run_state.h"
#include "chart/chart_surface.h"

namespace quorvel {

// Hexagram identification: lines, marks, palace, generation, name, 世 應, 卦身.
void IdentifyHexagrams(ChartRunState& state, ChartSurface& surface);

// Najia: stem, branch and sound element of every line.
void DrawNajia(ChartRunState& state, ChartSurface& surface);

// 六沖卦 六合卦, 反吟 伏吟.
void DrawHexagramClasses(const ChartRunState& state, ChartSurface& surface);

// Six relations. RelationOf gives a branch's relation to a palace.
RelationName RelationOf(int palace, int branch);
void DrawSixRelations(ChartRunState& state, ChartSurface& surface);

// Hidden spirits, then the six beasts.
void ComputeHiddenSpirits(ChartRunState& state, ChartSurface& surface);
void DrawSixBeasts(const ChartRunState& state, ChartSurface& surface);

// Marks beside the branches: 空 破 沖 進 退.
VoidPair ComputeVoidBranches(int dayStem, int dayBranch);
void DrawVoidMarks(const ChartRunState& state, ChartSurface& surface);
void DrawMonthBreakMarks(const ChartRunState& state, ChartSurface& surface);
void DrawDayClashMarks(const ChartRunState& state, ChartSurface& surface);
void DrawAdvanceRetreatMarks(const ChartRunState& state, ChartSurface& surface);

// Pillar panel inside the header box.
void DrawStrengthColumn(const ChartRunState& state, ChartSurface& surface);
void DrawLifeStageRows(const ChartRunState& state, ChartSurface& surface);
void DrawPillarPanel(const ChartRunState& state, ChartSurface& surface);

// Auxiliary stars.
void DrawDayStars(const ChartRunState& state, ChartSurface& surface);
void DrawLineStars(const ChartRunState& state, ChartSurface& surface);

// Element grouping shared by the relations and the pillar panel:
// 1 木, 2 火, 3 土, 4 金, 5 水; 0 for branch 0.
int BranchElement(int branch);

// Two branches clash when their indices differ by exactly 6 (also index 0 with 6).
inline bool BranchesClash(int a, int b) {
  return a - b == 6 || b - a == 6;
}

}  // namespace quorvel
