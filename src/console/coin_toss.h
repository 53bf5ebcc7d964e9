#pragma once

// Casting the six lines by tossing three coins per line.

#include <array>
#include <functional>
#include <string_view>

#include "console/cast_record.h"

namespace quorvel {

// A uniform draw in [0, 1).
using UniformSource = std::function<double()>;

// A fresh source seeded from the system timer; every casting takes a new one.
UniformSource TimerSeededSource();

// The line value codes of lines 1 (bottom) to 6: three coins per line, each
// coin 1 when the whole part of r × 10 + 1 is odd; three coins give old yang
// "2", two young yang "1", one young yin "3", none old yin "4".
std::array<std::string_view, 6> TossSixLines(const UniformSource& draw);

// Replaces the six line values of the record by a fresh toss, all as text.
// Nothing else in the record changes.
void CastByCoins(CastRecord& record, const UniformSource& draw);

}  // namespace quorvel
