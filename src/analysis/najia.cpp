#include "analysis/stages.h"
#include "chart/layout.h"
#include "tables/symbol_tables.h"

namespace quorvel {

namespace {

using namespace layout::najia;

// Stem index of each trigram as the inner and as the outer trigram.
struct TrigramStem {
  int inner;
  int outer;
};
constexpr std::array<TrigramStem, 9> TrigramStems = {{
    {0, 0},
    {1, 9},   // 乾 甲 壬
    {4, 4},   // 兌 丁
    {6, 6},   // 離 己
    {7, 7},   // 震 庚
    {8, 8},   // 巽 辛
    {5, 5},   // 坎 戊
    {3, 3},   // 艮 丙
    {2, 10},  // 坤 乙 癸
}};

int TrigramIndex(std::string_view code) {
  for (int trigram = 1; trigram <= 8; ++trigram) {
    if (TrigramCodes[trigram] == code) return trigram;
  }
  throw QuorvelError("三爻碼 " + std::string(code) + " 不是八卦之一");
}

struct LineNajia {
  int stem;
  int branch;
};

// Lines 1..3 from the inner trigram (the last three characters of the code),
// lines 4..6 from the outer one.
PerLine<LineNajia> NajiaOf(std::string_view code) {
  const int inner = TrigramIndex(code.substr(3, 3));
  const int outer = TrigramIndex(code.substr(0, 3));
  PerLine<LineNajia> lines{};
  for (int line = 1; line <= 6; ++line) {
    const int trigram = line <= 3 ? inner : outer;
    const int stem = line <= 3 ? TrigramStems[trigram].inner : TrigramStems[trigram].outer;
    lines[line] = {stem, NajiaBranchTable[trigram][line]};
  }
  return lines;
}

std::string_view NayinOf(const LineNajia& najia) {
  return Lookup(Lookup(NayinNames, najia.stem, "NayinNames"), najia.branch, "NayinNames");
}

}  // namespace

void DrawNajia(ChartRunState& state, ChartSurface& surface) {
  const PerLine<LineNajia> primary = NajiaOf(state.PrimaryCode);
  for (int line = 1; line <= 6; ++line) {
    state.PrimaryBranches[line] = primary[line].branch;
    surface.PlaceText(PrimaryStemBranchNayinColumn, layout::LineRow(line),
                      {StemNames[primary[line].stem], BranchNames[primary[line].branch], " ",
                       NayinOf(primary[line])});
  }
  const PerLine<LineNajia> changed = NajiaOf(state.ChangedCode);
  for (int line = 1; line <= 6; ++line) {
    state.ChangedBranches[line] = changed[line].branch;
    surface.PlaceText(ChangedStemBranchColumn, layout::LineRow(line),
                      {StemNames[changed[line].stem], BranchNames[changed[line].branch]});
    surface.PlaceText(ChangedNayinColumn, layout::LineRow(line), NayinOf(changed[line]));
  }
}

}  // namespace quorvel
