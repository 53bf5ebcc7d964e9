#pragma once

#include <string>
#include <vector>

#include "astronomy.h"

namespace calendar_data {

struct DataFile {
  std::string name;
  std::string text;
};

// The seven calendar data files, in their fixed layouts, for Republic-era years 1 to 120
// (lunar years 1 to 121).
std::vector<DataFile> BuildCalendarDataFiles(const Ephemeris& ephemeris);

}  // namespace calendar_data
