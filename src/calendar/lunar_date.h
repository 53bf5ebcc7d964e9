#pragma once

#include <filesystem>

namespace quorvel {

struct LunarDate {
  bool IsEmpty = true;  // no month of the data holds the date
  int LunarYear = 0;    // Republic-era year in which the lunar year began
  int LunarMonth = 0;   // 1..12
  int LunarDay = 0;     // 1..30
  bool IsLeapMonth = false;

  bool operator==(const LunarDate&) const = default;
};

// Lunar date of a Gregorian date (year in the Republic era), looked up in
// NEWYEAR.DAT, MYEAR.DAT and MOONDAY.DAT of the folder, read afresh at every
// call. Throws QuorvelError naming the file for a file that is missing, short
// or damaged, and for a date outside the data's years.
LunarDate ConvertToLunar(const std::filesystem::path& folder, int year, int month, int day);

}  // namespace quorvel
