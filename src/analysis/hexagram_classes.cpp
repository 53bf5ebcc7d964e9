/*
 * Labels whole hexagrams and moved trigrams by how their branches relate. Two counters apply a
 * pair test three times, either across the trigrams of one hexagram or between a primary line and
 * its changed line, and a label is drawn only at the full count of 3. Both branch sets and both
 * bit sets must already be in the state, which is only read here.
 */
#include "analysis/stages.h"
#include "chart/layout.h"

namespace quorvel {

namespace {

using namespace layout;

// The table holds each pair once, so both orders are tested. Branch 0 is in no pair and never
// combines.
bool Combine(int a, int b) {
  constexpr std::array<std::array<int, 2>, 6> CombiningPairs = {
      {{1, 2}, {3, 12}, {4, 11}, {5, 10}, {6, 9}, {7, 8}}};
  for (const auto& pair : CombiningPairs) {
    if ((a == pair[0] && b == pair[1]) || (a == pair[1] && b == pair[0])) return true;
  }
  return false;
}

// Pairs line 1 with 4, 2 with 5, 3 with 6 inside one hexagram.
template <typename Test>
int CountTrigramPairs(const PerLine<int>& branches, Test test) {
  int count = 0;
  for (int line = 1; line <= 3; ++line) count += test(branches[line], branches[line + 3]) ? 1 : 0;
  return count;
}

// Compares the primary and changed branch of the lines first..first+2.
template <typename Test>
int CountMovedLines(const ChartRunState& state, int first, Test test) {
  int count = 0;
  for (int line = first; line < first + 3; ++line) {
    count += test(state.PrimaryBranches[line], state.ChangedBranches[line]) ? 1 : 0;
  }
  return count;
}

// Compares bits, not branches, because a trigram can change its lines and still carry the same
// branches.
bool TrigramMoves(const ChartRunState& state, int first) {
  for (int line = first; line < first + 3; ++line) {
    if (state.PrimaryBits[line] != state.ChangedBits[line]) return true;
  }
  return false;
}

bool Same(int a, int b) {
  return a == b;
}

}  // namespace

void DrawHexagramClasses(const ChartRunState& state, ChartSurface& surface) {
  using namespace hexagram;
  // Branches 1, 3, 5, 7, 9, 11 give 1-7, 3-9 and 5-11, three clashes. No combining pair differs by
  // 6, so a hexagram never gets both labels.
  if (CountTrigramPairs(state.PrimaryBranches, BranchesClash) == 3) {
    surface.PlaceText(PrimaryLabelX, PrimaryLabelY, "六沖卦");
  }
  if (CountTrigramPairs(state.ChangedBranches, BranchesClash) == 3) {
    surface.PlaceText(ChangedLabelX, ChangedLabelY, "六沖卦");
  }
  if (CountTrigramPairs(state.PrimaryBranches, Combine) == 3) {
    surface.PlaceText(PrimaryLabelX, PrimaryLabelY, "六合卦");
  }
  if (CountTrigramPairs(state.ChangedBranches, Combine) == 3) {
    surface.PlaceText(ChangedLabelX, ChangedLabelY, "六合卦");
  }
  // A trigram that does not move keeps its branches and would always count 3.
  const bool innerMoves = TrigramMoves(state, 1);
  const bool outerMoves = TrigramMoves(state, 4);
  // Branches 2, 12, 10 turning into 8, 6, 4 differ by 6 on each line and count 3.
  if (innerMoves && CountMovedLines(state, 1, BranchesClash) == 3) {
    surface.PlaceText(classes::InnerX, classes::ReversalY, "內卦反吟");
  }
  if (outerMoves && CountMovedLines(state, 4, BranchesClash) == 3) {
    surface.PlaceText(classes::OuterX, classes::ReversalY, "外卦反吟");
  }
  if (innerMoves && CountMovedLines(state, 1, Same) == 3) {
    surface.PlaceText(classes::InnerX, classes::StandstillY, "內卦伏吟");
  }
  if (outerMoves && CountMovedLines(state, 4, Same) == 3) {
    surface.PlaceText(classes::OuterX, classes::StandstillY, "外卦伏吟");
  }
}

}  // namespace quorvel
