/*
 * Casts six lines by simulated coin tosses. Each line sums three coins from the given source, and
 * the sum selects its code. Passing the source in lets a caller fix the sequence of draws.
 */
#include "console/coin_toss.h"

#include <chrono>
#include <cmath>
#include <memory>
#include <random>
#include <string>

namespace quorvel {

namespace {

// Line value by the number of coins showing 1.
constexpr std::array<std::string_view, 4> LineByCoinCount = {
    LineCode::OldYin, LineCode::YoungYin, LineCode::YoungYang, LineCode::OldYang};

int TossCoin(const UniformSource& draw) {
  const double r = draw();
  // A draw of 0.37 gives 4, even, so 0; 0.42 gives 5, odd, so 1.
  const long v = static_cast<long>(std::floor(r * 10)) + 1;
  // Adding 2 keeps the result at 0 or 1 even for a negative v, so the count stays a valid index.
  return static_cast<int>(((v % 2) + 2) % 2);
}

}  // namespace

UniformSource TimerSeededSource() {
  const auto ticks = std::chrono::steady_clock::now().time_since_epoch().count() ^
                     std::chrono::system_clock::now().time_since_epoch().count();
  auto engine = std::make_shared<std::mt19937_64>(static_cast<std::uint64_t>(ticks));
  // Copies of the returned function share one engine and continue the same sequence.
  return [engine] { return std::uniform_real_distribution<double>(0.0, 1.0)(*engine); };
}

std::array<std::string_view, 6> TossSixLines(const UniformSource& draw) {
  std::array<std::string_view, 6> lines{};
  for (std::string_view& line : lines) {
    int count = 0;
    for (int coin = 0; coin < 3; ++coin) count += TossCoin(draw);
    line = LineByCoinCount[static_cast<std::size_t>(count)];
  }
  return lines;
}

void CastByCoins(CastRecord& record, const UniformSource& draw) {
  // All lines are tossed before the first is written, so a draw that throws leaves the record
  // unchanged.
  const std::array<std::string_view, 6> lines = TossSixLines(draw);
  for (int line = 1; line <= 6; ++line) {
    record.Line(line) = FieldValue::Text(std::string(lines[static_cast<std::size_t>(line - 1)]));
  }
}

}  // namespace quorvel
