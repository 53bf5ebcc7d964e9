#pragma once

// The texts of the form's lists and how a commit reads them.

#include <array>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace quorvel {

// The six line lists, in the order of the line value codes "1" to "4".
inline constexpr std::array<std::string_view, 4> LineItems = {"─ 少陽", "Ｏ 老陽", "-- 少陰",
                                                              "Ｘ 老陰"};

inline constexpr int FirstListedYear = 73;  // Republic era
inline constexpr int LastListedYear = 120;
inline constexpr int LastUsableYear = 120;  // the calendar data end there

// "73 (1984)" … "120 (2031)".
std::vector<std::string> YearItems();

// The code of the line item equal to the text, or nothing for any other text.
std::optional<std::string_view> LineCodeOfItem(std::string_view text);

// The index of the stem (1..10) or branch (1..12) item equal to the text, or
// nothing for any other text.
std::optional<int> StemIndexOfItem(std::string_view text);
std::optional<int> BranchIndexOfItem(std::string_view text);

// The year of the year list's text: the number at the start of the characters
// before the first "(" among its first seven ("94 (2005)" and "94" give 94).
double TypedYear(std::string_view text);

struct TypedMoment {
  double Year = 0;  // Republic era
  double Month = 0;
  double Day = 0;
  double Hour = 0;
  double Minute = 0;
};

// Throws QuorvelError saying what is wrong when the moment never existed or
// lies outside the calendar data: a year outside 1..120, a month outside 1..12,
// a day the month does not have, an hour outside 0..23, a minute outside 0..59,
// or any of them not a whole number.
void CheckTypedMoment(const TypedMoment& moment);

}  // namespace quorvel
