#pragma once

#include <filesystem>

namespace quorvel {

// Stems 1..10 (甲 … 癸), branches 1..12 (子 … 亥); 0 when unset.
struct Pillars {
  int YearStem = 0;
  int YearBranch = 0;
  int MonthStem = 0;
  int MonthBranch = 0;
  int DayStem = 0;
  int DayBranch = 0;
  int HourStem = 0;
  int HourBranch = 0;

  bool operator==(const Pillars&) const = default;
};

// The four pillars of a moment (year in the Republic era, 1..120), from
// SEG.DAT, BIG1.DAT, SIXTY.DAT and END_DAY.DAT of the folder, read afresh at
// every call. Throws QuorvelError naming the file for a file that is missing,
// short or damaged, and for a moment outside the tables.
Pillars ComputePillars(const std::filesystem::path& folder, int year, int month, int day, int hour,
                       int minute);

}  // namespace quorvel
