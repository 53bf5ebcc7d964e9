// Stand-in until the calendar lands: the calendar path reports that it is not available.
#include "calendar/lunar_date.h"
#include "calendar/pillars.h"
#include "error.h"

namespace quorvel {

LunarDate ConvertToLunar(const std::filesystem::path&, int, int, int) {
  throw QuorvelError("曆法資料尚未提供");
}

Pillars ComputePillars(const std::filesystem::path&, int, int, int, int, int) {
  throw QuorvelError("曆法資料尚未提供");
}

}  // namespace quorvel
