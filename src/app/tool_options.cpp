/*
 * Turns the words after the chart command into a ChartCommand and copies typed lines and pillars
 * into a CastRecord. Parsing is one pass in which options pull their values from the same index
 * the loop advances, and the first bad argument throws. A successful parse has exactly one moment
 * source, and lines, if given, hold six bytes, which ApplyLines relies on.
 */
#include "app/tool_options.h"

#include <charconv>

#include "error.h"

namespace quorvel {

namespace {

// The number must fill the whole text: 12a stops early, and an empty text, a leading blank or plus
// sign, or a value too large for int is refused as well.
int WholeArgument(const std::string& text, const std::string& option) {
  int value = 0;
  const auto result = std::from_chars(text.data(), text.data() + text.size(), value);
  if (result.ec != std::errc() || result.ptr != text.data() + text.size()) {
    throw QuorvelError(option + " 的參數「" + text + "」不是整數");
  }
  return value;
}

// Even the same source given twice is refused.
void SetMoment(ChartCommand& command, MomentSource source) {
  if (command.moment != MomentSource::None) {
    throw QuorvelError("--now、--date、--pillars、--record 只能擇一");
  }
  command.moment = source;
}

}  // namespace

ChartCommand ParseChartCommand(const std::vector<std::string>& args) {
  ChartCommand command;
  std::size_t i = 0;
  // Advances the loop's own index, so the loop never sees the value as an option. The value is
  // taken as it stands, even if it starts with dashes.
  auto next = [&](const std::string& option) -> const std::string& {
    if (i + 1 >= args.size()) throw QuorvelError(option + " 缺少參數");
    return args[++i];
  };
  for (; i < args.size(); ++i) {
    const std::string& arg = args[i];
    if (arg == "--dir") {
      command.dir = next(arg);
    } else if (arg == "--lines") {
      const std::string& lines = next(arg);
      if (lines.size() != 6) throw QuorvelError("--lines 需要六個字元（初爻在前）");
      command.lines = lines;
    } else if (arg == "--now") {
      SetMoment(command, MomentSource::Now);
    } else if (arg == "--date") {
      SetMoment(command, MomentSource::Date);
      for (int& field : command.date) field = WholeArgument(next(arg), arg);
    } else if (arg == "--pillars") {
      SetMoment(command, MomentSource::Pillars);
      for (int& field : command.pillars) field = WholeArgument(next(arg), arg);
    } else if (arg == "--record") {
      SetMoment(command, MomentSource::Record);
      command.recordName = next(arg);
    } else if (arg == "--format") {
      const std::string& format = next(arg);
      if (format == "tsv") {
        command.format = ChartFormat::Tsv;
      } else if (format == "text") {
        command.format = ChartFormat::Text;
      } else if (format == "png") {
        command.format = ChartFormat::Png;
      } else {
        throw QuorvelError("不明的輸出格式「" + format + "」（可用 tsv、text、png）");
      }
    } else if (arg == "-o") {
      command.outputFile = next(arg);
    } else {
      throw QuorvelError("不明的參數「" + arg + "」");
    }
  }
  if (command.moment == MomentSource::None) {
    throw QuorvelError("請指定占卦時間：--now、--date、--pillars 或 --record");
  }
  return command;
}

void ApplyLines(const std::string& lines, CastRecord& record) {
  for (int line = 1; line <= 6; ++line) {
    const char code = lines[static_cast<std::size_t>(line - 1)];
    record.Line(line) =
        code >= '1' && code <= '4' ? FieldValue::Text(std::string(1, code)) : FieldValue();
  }
}

void ApplyTypedPillars(const std::array<int, 8>& pillars, CastRecord& record) {
  record.CASEA = TypedPillars;
  record.古Y1 = pillars[0];
  record.古Y2 = pillars[1];
  record.古M1 = pillars[2];
  record.古M2 = pillars[3];
  record.古D1 = pillars[4];
  record.古D2 = pillars[5];
  record.古H1 = pillars[6];
  record.古H2 = static_cast<std::int16_t>(pillars[7]);
}

}  // namespace quorvel
