/*
 * Runs whole casts through ChartRun and inspects the texts placed on a surface, by position or by
 * comparing two charts. Most tests start from one valid cast with typed pillars and change a
 * single thing, so that a difference in the chart has one cause. The symbol tables are checked
 * against the rule that generates them, and the hexagram label tests then use those tables to
 * build casts for all 64 hexagrams. Void branches are also computed directly, without a chart.
 */
#include "console/chart_run.h"

#include <gtest/gtest.h>

#include <set>

#include "analysis/stages.h"
#include "app/tool_options.h"
#include "tables/symbol_tables.h"

namespace quorvel {
namespace {

CastRecord TypedPillarCast(const std::string& lines) {
  CastRecord record;
  record.CASEA = TypedPillars;
  ApplyLines(lines, record);
  record.古Y1 = 1, record.古Y2 = 1, record.古M1 = 3, record.古M2 = 3;
  record.古D1 = 1, record.古D2 = 1, record.古H1 = 1, record.古H2 = 1;
  return record;
}

std::vector<Placement> Chart(const CastRecord& record, std::string* message = nullptr,
                             bool typedOptionSelected = true) {
  RunEnvironment environment;
  environment.typedPillarOptionSelected = typedOptionSelected;
  environment.showMessage = [&](const std::string& text) {
    // Runs only if the chart reports something, so a caller's string that starts empty stays empty
    // when there is no message.
    if (message != nullptr) *message = text;
  };
  ChartSurface surface;
  ChartRun(record, environment, surface);
  return surface.Placements();
}

bool HasText(const std::vector<Placement>& chart, double x, double y, std::string_view text) {
  for (const Placement& p : chart) {
    // Positions are compared exactly, so callers must pass the same value that was drawn, such as
    // 45.3.
    if (p.x == x && p.y == y && p.text == text) return true;
  }
  return false;
}

TEST(ChartRun, LineValueHeldAsNumberDrawsLikeItsText) {
  CastRecord asText = TypedPillarCast("142324");
  CastRecord asNumbers = asText;
  for (int line = 1; line <= 5; ++line) {
    asNumbers.Line(line) = FieldValue::Number(asText.Line(line).AsNumber());
  }
  EXPECT_EQ(Chart(asText), Chart(asNumbers));
}

TEST(ChartRun, UnknownLineValuesAreUnmovingYin) {
  CastRecord odd = TypedPillarCast("000000");
  odd.f初爻 = FieldValue::Text("5");
  // The leading blank matters: line values are matched exactly, so " 1" is not the code "1".
  odd.f二爻 = FieldValue::Text(" 1");
  odd.f三爻 = FieldValue::Number(2.5);
  EXPECT_EQ(Chart(odd), Chart(TypedPillarCast("000000")));
}

TEST(ChartRun, MissingDayStemMessageFollowsOption4) {
  for (int dayStem : {0, 1, 5, 10}) {
    CastRecord record = TypedPillarCast("000000");
    record.古D1 = dayStem;
    std::string message;
    Chart(record, &message);
    EXPECT_EQ(message, dayStem == 0 ? std::string(MissingDayStemMessage) : "") << dayStem;
  }
  // After printing Option4 is no longer selected: no message, day stem or not.
  CastRecord unset = TypedPillarCast("000000");
  unset.古D1 = 0;
  std::string message;
  Chart(unset, &message, false);
  EXPECT_TRUE(message.empty());
}

TEST(ChartRun, IndexOutsideATableStopsAndKeepsTheShownChart) {
  ChartSurface shown;
  RunEnvironment environment;
  // Draws a good chart first, so there is something to lose if a failing run cleared or partly
  // redrew the surface.
  ChartRun(TypedPillarCast("111111"), environment, shown);
  const std::vector<Placement> before = shown.Placements();

  CastRecord bad = TypedPillarCast("111111");
  // One past the last stem, 10. The cases below use 13, one past the last branch, and a negative
  // index.
  bad.古Y1 = 11;
  try {
    ChartRun(bad, environment, shown);
    FAIL() << "stem 11 was drawn";
  } catch (const QuorvelError& error) {
    EXPECT_NE(std::string(error.what()).find("StemNames"), std::string::npos) << error.what();
    EXPECT_NE(std::string(error.what()).find("11"), std::string::npos) << error.what();
  }
  bad = TypedPillarCast("111111");
  bad.古H2 = 13;
  EXPECT_THROW(ChartRun(bad, environment, shown), QuorvelError);
  bad = TypedPillarCast("111111");
  bad.古D2 = -2;
  EXPECT_THROW(ChartRun(bad, environment, shown), QuorvelError);
  EXPECT_EQ(shown.Placements(), before);
}

TEST(ChartRun, TypedPillarModeDrawsNoDateLines) {
  CastRecord record = TypedPillarCast("111111");
  // The date fields are filled in, so it must be the input mode that suppresses the date lines,
  // not empty fields.
  record.Year = FieldValue::Number(94);
  record.Month = FieldValue::Number(1);
  for (const Placement& p : Chart(record)) {
    EXPECT_NE(p.y, 2) << p.text;
    EXPECT_EQ(p.text.find("陰曆"), std::string::npos);
    EXPECT_FALSE(p.atPen);
  }
}

TEST(ChartRun, InconsistentDayPillarHasNoVoid) {
  CastRecord record = TypedPillarCast("000000");
  record.古D1 = 1;  // 甲
  record.古D2 = 2;  // 丑
  const std::vector<Placement> chart = Chart(record);
  // Stem 1 and branch 2 differ in parity, a pair the sixty-day cycle doesn't contain. Both void
  // branches are then 0, and entry 0 of the branch names is two blanks, hence four blanks after
  // the colon.
  EXPECT_TRUE(HasText(chart, 52, 10, "空:    "));
  for (const Placement& p : chart) EXPECT_NE(p.text, "空") << p.x << "," << p.y;
}

TEST(SymbolTables, GenerationRuleGivesEveryStoredCode) {
  std::set<std::string_view> codes;
  for (int palace = 1; palace <= 8; ++palace) {
    // Line 1 is the last character of a code.
    std::string code = std::string(TrigramCodes[palace]) + std::string(TrigramCodes[palace]);
    auto flip = [&](int line) { code[6 - line] = code[6 - line] == '1' ? '0' : '1'; };
    EXPECT_EQ(HexagramCodes[palace][1], code);
    for (int generation = 2; generation <= 6; ++generation) {
      flip(generation - 1);
      EXPECT_EQ(HexagramCodes[palace][generation], code) << palace << "/" << generation;
    }
    flip(4);
    EXPECT_EQ(HexagramCodes[palace][7], code) << palace;
    flip(1), flip(2), flip(3);
    EXPECT_EQ(HexagramCodes[palace][8], code) << palace;
    EXPECT_EQ(code.substr(3), TrigramCodes[palace]);
    for (int generation = 1; generation <= 8; ++generation) {
      codes.insert(HexagramCodes[palace][generation]);
    }
  }
  EXPECT_EQ(codes.size(), 64u);
  // Stem 1 never meets branch 2 in the cycle, so this entry is empty.
  EXPECT_EQ(NayinNames[1][2], "");
  EXPECT_EQ(NayinNames[9][1], "桑拓木");
  EXPECT_EQ(NayinNames[7][5], "白臘金");
  EXPECT_EQ(StemNames[0], "  ");
  EXPECT_EQ(BranchNames[0], "  ");
}

// The labels of one static cast, keyed by their place.
std::set<std::pair<std::pair<double, double>, std::string>> ClassLabels(const std::string& lines) {
  // The place is part of the key, so the same label in two columns counts as two entries.
  std::set<std::pair<std::pair<double, double>, std::string>> labels;
  for (const Placement& p : Chart(TypedPillarCast(lines))) {
    if (p.text == "六沖卦" || p.text == "六合卦" || p.text.find("反吟") != std::string::npos ||
        p.text.find("伏吟") != std::string::npos) {
      labels.insert({{p.x, p.y}, p.text});
    }
  }
  return labels;
}

// Line codes of a hexagram code (top first) as --lines text, each line static.
std::string StaticLines(std::string_view code) {
  std::string lines;
  for (int line = 1; line <= 6; ++line) lines.push_back(code[6 - line] == '1' ? '1' : '3');
  return lines;
}

TEST(HexagramClasses, ClashAndCombinationFallOnTheirHexagrams) {
  const std::set<std::string_view> clash = {"乾為天", "兌為澤", "離為火", "震為雷",   "巽為風",
                                            "坎為水", "艮為山", "坤為地", "天雷無妄", "雷天大壯"};
  const std::set<std::string_view> combine = {"天地否", "地天泰", "雷地豫", "地雷復",
                                              "水澤節", "澤水困", "火山旅", "山火賁"};
  for (int palace = 1; palace <= 8; ++palace) {
    for (int generation = 1; generation <= 8; ++generation) {
      const std::string_view name = HexagramNames[palace][generation];
      const auto labels = ClassLabels(StaticLines(HexagramCodes[palace][generation]));
      std::set<std::pair<std::pair<double, double>, std::string>> expected;
      // With no moving line the changed hexagram equals the original, so a label must appear in
      // both columns. Comparing whole sets also rules out stray reversal or standstill labels.
      for (double x : {33.0, 67.0}) {
        if (clash.count(name)) expected.insert({{x, 15}, "六沖卦"});
        if (combine.count(name)) expected.insert({{x, 15}, "六合卦"});
      }
      EXPECT_EQ(labels, expected) << name;
    }
  }
}

TEST(HexagramClasses, ReversalAndStandstillNeedAMovingTrigram) {
  // Every change of the inner trigram from a to b, the outer trigram fixed as 坤.
  for (int from = 1; from <= 8; ++from) {
    for (int to = 1; to <= 8; ++to) {
      if (from == to) continue;
      std::string lines(6, '3');
      for (int line = 1; line <= 3; ++line) {
        const bool yangBefore = TrigramCodes[from][3 - line] == '1';
        const bool yangAfter = TrigramCodes[to][3 - line] == '1';
        lines[line - 1] = yangBefore ? (yangAfter ? '1' : '2') : (yangAfter ? '4' : '3');
      }
      const auto labels = ClassLabels(lines);
      const std::string pair = std::string(TrigramNames[from]) + std::string(TrigramNames[to]);
      const bool reversal = pair == "巽坤" || pair == "坤巽";
      const bool standstill = pair == "乾震" || pair == "震乾";
      EXPECT_EQ(labels.count({{62, 10}, "內卦反吟"}), reversal ? 1u : 0u) << pair;
      EXPECT_EQ(labels.count({{62, 11}, "內卦伏吟"}), standstill ? 1u : 0u) << pair;
      // The outer lines are all static yin, so neither outer label may appear for any pair.
      EXPECT_EQ(labels.count({{72, 10}, "外卦反吟"}) + labels.count({{72, 11}, "外卦伏吟"}), 0u);
    }
  }
  // A static inner trigram never stands still, even with its branches unchanged.
  EXPECT_EQ(ClassLabels("111222").count({{62, 11}, "內卦伏吟"}), 0u);
}

TEST(Marks, VoidBranchesOfTheDay) {
  // The void pair is the two branches that follow the ten-day run containing the day. For stem 9,
  // branch 1 the run ends one day later at branch 2, leaving 3 and 4. Stem and branch both 0 still
  // give 11 and 12, while a parity mismatch gives 0, 0.
  const std::tuple<int, int, int, int> cases[] = {
      {1, 1, 11, 12}, {10, 10, 11, 12}, {9, 1, 3, 4}, {10, 12, 1, 2},
      {1, 11, 9, 10}, {1, 2, 0, 0},     {0, 1, 0, 0}, {0, 0, 11, 12},
  };
  for (const auto& [stem, branch, first, second] : cases) {
    const VoidPair pair = ComputeVoidBranches(stem, branch);
    EXPECT_EQ(pair.first, first) << stem << "," << branch;
    EXPECT_EQ(pair.second, second) << stem << "," << branch;
  }
}

TEST(Marks, AdvanceAndRetreatOnlyOnMovingLines) {
  // 坤為地 line 4 丑 moving into 震 outer (午申戌): 丑→午 nothing; use 乾為天 line 6
  // 戌 moving into 兌 (未): 退; 澤天夬 line 6 未 moving into 乾 (戌): 進.
  auto markAt = [](const std::string& lines, int line) {
    for (const Placement& p : Chart(TypedPillarCast(lines))) {
      if (p.x == 45.3 && p.y == 23 - line) return p.text;
    }
    return std::string();
  };
  EXPECT_EQ(markAt("111112", 6), "退");
  EXPECT_EQ(markAt("111114", 6), "進");
  // The same yang top line as in the first case, but static, so it gets no mark.
  EXPECT_EQ(markAt("111111", 6), "");
}

}  // namespace
}  // namespace quorvel
