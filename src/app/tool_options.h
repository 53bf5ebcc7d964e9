#pragma once

#include <array>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "console/cast_record.h"

namespace quorvel {

enum class MomentSource { None, Now, Date, Pillars, Record };
enum class ChartFormat { Tsv, Text, Png };

struct ChartCommand {
  std::optional<std::filesystem::path> dir;  // default: the executable's folder
  std::optional<std::string> lines;          // six characters, line 1 first
  MomentSource moment = MomentSource::None;
  std::array<int, 5> date{};     // Y (Republic era) M D h m
  std::array<int, 8> pillars{};  // ys yb ms mb ds db hs hb
  std::string recordName;
  ChartFormat format = ChartFormat::Tsv;
  std::optional<std::filesystem::path> outputFile;
};

// Parses the arguments after `chart`. Throws QuorvelError with a usage message.
ChartCommand ParseChartCommand(const std::vector<std::string>& args);

// Line values from `--lines`: '1'..'4' give that code as text, any other
// character leaves the line empty.
void ApplyLines(const std::string& lines, CastRecord& record);

// The eight typed pillar indices, year stem first, for the typed-pillar mode.
void ApplyTypedPillars(const std::array<int, 8>& pillars, CastRecord& record);

}  // namespace quorvel
