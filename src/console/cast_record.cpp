/*
 * Gives access to the six separately named line fields by line number.
 */
#include "console/cast_record.h"

#include "error.h"

namespace quorvel {

namespace {

// The unused entry 0 lets a line number serve directly as the index; Line rejects 0 before it
// could reach the null pointer.
constexpr std::array<FieldValue CastRecord::*, 7> LineFields = {nullptr,
                                                                &CastRecord::f初爻,
                                                                &CastRecord::f二爻,
                                                                &CastRecord::f三爻,
                                                                &CastRecord::f四爻,
                                                                &CastRecord::f五爻,
                                                                &CastRecord::f六爻};

}  // namespace

FieldValue& CastRecord::Line(int line) {
  if (line < 1 || line > 6)
    throw QuorvelError("爻位 " + std::to_string(line) + " 不在 1 至 6 之內");
  return this->*LineFields[static_cast<std::size_t>(line)];
}

const FieldValue& CastRecord::Line(int line) const {
  // The cast is harmless because the other overload only selects a field and writes nothing.
  return const_cast<CastRecord*>(this)->Line(line);
}

}  // namespace quorvel
