/*
 * Reads the local time and converts it to Republic-era fields.
 */
#include "console/clock.h"

namespace quorvel {

ClockReading ReadingOf(const std::tm& localTime) {
  // tm_year counts from 1900 and tm_mon from 0: 124 and 0 become year 113, month 1.
  return {localTime.tm_year + 1900 - 1911, localTime.tm_mon + 1, localTime.tm_mday,
          localTime.tm_hour, localTime.tm_min};
}

ClockReading ReadSystemClock() {
  const std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  return ReadingOf(local);
}

}  // namespace quorvel
