#pragma once

// The state of the current cast, held by the main window. Only the console
// handlers write it; the chart run only reads it.

#include <array>
#include <cstdint>
#include <string>

#include "console/field_value.h"

namespace quorvel {

// How the casting moment is given (CASEA).
enum InputMode : int {
  CurrentTime = 1,
  TypedTime = 2,
  RecordFile = 3,
  TypedPillars = 4,
};

// Line value codes, compared as text.
namespace LineCode {
inline constexpr std::string_view YoungYang = "1";
inline constexpr std::string_view OldYang = "2";
inline constexpr std::string_view YoungYin = "3";
inline constexpr std::string_view OldYin = "4";
}  // namespace LineCode

struct CastRecord {
  int CASEA = 0;  // InputMode; 0 until an option sets it

  FieldValue f初爻;
  FieldValue f二爻;
  FieldValue f三爻;
  FieldValue f四爻;
  FieldValue f五爻;
  FieldValue f六爻;  // always a text once written

  FieldValue Year;  // Republic era: Gregorian year minus 1911
  FieldValue Month;
  FieldValue Day;
  FieldValue Hour;
  FieldValue Minute;

  std::string SaveName;

  // Typed pillar indices; 0 until first written.
  int 古Y1 = 0;
  int 古Y2 = 0;
  int 古M1 = 0;
  int 古M2 = 0;
  int 古D1 = 0;
  int 古D2 = 0;
  int 古H1 = 0;
  std::int16_t 古H2 = 0;

  // Line 1 (bottom) to 6 (top).
  FieldValue& Line(int line);
  const FieldValue& Line(int line) const;
};

}  // namespace quorvel
