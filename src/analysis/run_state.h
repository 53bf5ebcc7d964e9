#pragma once

// The working values of one chart run. Every run starts from a fresh state and
// each stage fills what later stages read.

#include <array>
#include <optional>
#include <string>
#include <string_view>

#include "calendar/lunar_date.h"
#include "calendar/pillars.h"
#include "console/field_value.h"

namespace quorvel {

template <typename T>
using PerLine = std::array<T, 7>;  // index 1 (bottom) .. 6 (top); 0 unused

struct GregorianMoment {
  int Year = 0;  // Republic era
  int Month = 0;
  int Day = 0;
  int Hour = 0;
  int Minute = 0;
};

struct VoidPair {
  int first = 0;
  int second = 0;
  bool Holds(int branch) const { return branch != 0 && (branch == first || branch == second); }
};

// Relation names; "0" marks a palace line without a hidden spirit.
using RelationName = std::string_view;
inline constexpr RelationName NoHiddenSpirit = "0";

struct ChartRunState {
  int inputMode = 0;                          // copy of CASEA
  PerLine<FieldValue> LineValues;             // stage 3
  Pillars pillars;                            // stage 4
  std::optional<GregorianMoment> headerDate;  // stage 4b only
  LunarDate lunarDate;                        // stage 4b only
  PerLine<char> PrimaryBits{};                // stage 5: '1' yang, '0' yin
  PerLine<char> ChangedBits{};

  std::string PrimaryCode, ChangedCode;  // stage 7, top line first
  int PrimaryPalace = 0, ChangedPalace = 0;
  int ShiLine = 0, YingLine = 0, ChangedShiLine = 0, ChangedYingLine = 0;

  PerLine<int> PrimaryBranches{}, ChangedBranches{};             // stage 8
  PerLine<RelationName> PrimaryRelations{}, ChangedRelations{};  // stage 10
  PerLine<int> PalaceBranches{};                                 // stage 11
  PerLine<RelationName> PalaceRelations{};
  VoidPair VoidBranches;  // stage 12

  bool IsHiddenLine(int line) const { return PalaceRelations[line] != NoHiddenSpirit; }
};

}  // namespace quorvel
