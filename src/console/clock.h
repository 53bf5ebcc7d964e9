#pragma once

// The local clock as the current-time option reads it.

#include <ctime>
#include <functional>

namespace quorvel {

struct ClockReading {
  int Year = 0;  // Republic era: Gregorian year minus 1911
  int Month = 0;
  int Day = 0;
  int Hour = 0;  // 0..23
  int Minute = 0;

  bool operator==(const ClockReading&) const = default;
};

using Clock = std::function<ClockReading()>;

// The reading of a broken-down local time; seconds are dropped.
ClockReading ReadingOf(const std::tm& localTime);

// The machine's local clock.
ClockReading ReadSystemClock();

}  // namespace quorvel
