// quorvel-chart: the chart and the calendar from the command line, for
// scripting, export and checks.

#include <fstream>
#include <iostream>
#include <sstream>
#include <string>
#include <vector>

#include "app/chart_output.h"
#include "app/tool_options.h"
#include "calendar/lunar_date.h"
#include "calendar/pillars.h"
#include "chart/text_grid.h"
#include "console/chart_run.h"
#include "console/clock.h"
#include "console/record_file.h"
#include "error.h"

#ifdef QUORVEL_CHART_PNG
#include <QByteArray>
#include <QGuiApplication>

#include "chart/chart_widget.h"
#endif

namespace {

using namespace quorvel;

constexpr std::string_view Usage =
    "用法:\n"
    "  quorvel-chart chart [--dir DIR] [--lines L] (--now | --date Y M D h m | --pillars ys yb ms "
    "mb ds db hs hb | --record NAME) [--format tsv|text|png] [-o FILE]\n"
    "  quorvel-chart calendar [--dir DIR]\n";

// The link names the running binary itself, however the program was started. Only when it cannot
// be read is argv0 used, resolved against the current directory.
std::filesystem::path ExecutableFolder(const char* argv0) {
  std::error_code error;
  const std::filesystem::path self = std::filesystem::read_symlink("/proc/self/exe", error);
  if (!error) return self.parent_path();
  return std::filesystem::absolute(argv0).parent_path();
}

// Writes next to the target and renames over it, so a failure leaves no half file.
void WriteOutput(const std::optional<std::filesystem::path>& file, const std::string& bytes) {
  // Without -o the bytes go to standard output, png data included, so nothing else may be printed
  // there during a chart run.
  if (!file) {
    std::cout << bytes << std::flush;
    return;
  }
  std::filesystem::path temporary = *file;
  // The suffix is added to the whole name, chart.png becoming chart.png.part, so the temporary
  // file lies in the target's folder and the rename stays within one file system.
  temporary += ".part";
  {
    std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
    out << bytes;
    // Buffered bytes may reach the disk only at close, so the stream is tested after it. Testing
    // earlier would miss a disk that fills up on the last write.
    out.close();
    if (!out) {
      std::filesystem::remove(temporary);
      throw QuorvelError("無法寫入輸出檔 " + file->string());
    }
  }
  std::filesystem::rename(temporary, *file);
}

// The chart as the window paints it, drawn offscreen.
std::string ChartPng(const ChartSurface& surface) {
#ifdef QUORVEL_CHART_PNG
  // A platform already set in the environment wins. This has to precede the QGuiApplication, which
  // picks its platform plugin while it is constructed.
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  // Qt keeps a reference to argc and uses argv for as long as the application object lives, so
  // these locals are declared before it.
  int argc = 1;
  char name[] = "quorvel-chart";
  char* argv[] = {name, nullptr};
  const QGuiApplication application(argc, argv);
  const QByteArray png = RenderChartPng(surface);
  if (png.isEmpty()) throw QuorvelError("無法產生 PNG 圖檔");
  return png.toStdString();
#else
  (void)surface;
  throw QuorvelError("這個版本沒有視窗程式庫，無法輸出 png");
#endif
}

// Turns the arguments into a CastRecord, lets ChartRun draw that onto a surface, then formats the
// surface. Output is written last, so an error thrown on the way leaves an existing target file
// untouched.
int RunChart(const std::vector<std::string>& args, const std::filesystem::path& defaultFolder) {
  const ChartCommand command = ParseChartCommand(args);
  RunEnvironment environment;
  environment.programFolder = command.dir.value_or(defaultFolder);
  std::string message;
  // Each call replaces the text, so only the last message survives to be output. The lambda holds
  // a reference to the local, which must outlive ChartRun.
  environment.showMessage = [&](const std::string& text) { message = text; };

  CastRecord record;
  switch (command.moment) {
    case MomentSource::Date:
      record.CASEA = TypedTime;
      record.Year = FieldValue::Number(command.date[0]);
      record.Month = FieldValue::Number(command.date[1]);
      record.Day = FieldValue::Number(command.date[2]);
      record.Hour = FieldValue::Number(command.date[3]);
      record.Minute = FieldValue::Number(command.date[4]);
      break;
    case MomentSource::Pillars:
      // ApplyTypedPillars sets CASEA itself, unlike the other cases, which set it here; the option
      // flag is set along with it.
      ApplyTypedPillars(command.pillars, record);
      environment.typedPillarOptionSelected = true;
      break;
    case MomentSource::Now: {
      record.CASEA = CurrentTime;
      const ClockReading now = ReadSystemClock();
      record.Year = FieldValue::Number(now.Year);
      record.Month = FieldValue::Number(now.Month);
      record.Day = FieldValue::Number(now.Day);
      record.Hour = FieldValue::Number(now.Hour);
      record.Minute = FieldValue::Number(now.Minute);
      break;
    }
    case MomentSource::Record:
      record.CASEA = RecordFile;
      ReadCastRecord(record, environment.programFolder, command.recordName);
      break;
    // ParseChartCommand already throws when no moment was given; this case keeps the switch
    // complete for callers that build a command differently.
    case MomentSource::None:
      throw QuorvelError("請指定占卦時間：--now、--date、--pillars 或 --record");
  }
  // This comes after the switch so that --lines overrides lines loaded by --record. All six are
  // replaced: a character outside 1 to 4 empties its line instead of keeping the recorded value.
  if (command.lines) ApplyLines(*command.lines, record);

  ChartSurface surface;
  ChartRun(record, environment, surface);

  std::string output;
  switch (command.format) {
    case ChartFormat::Tsv:
      output = FormatAsTsv(surface, message);
      break;
    case ChartFormat::Text:
      output = LayOutAsText(surface);
      if (!message.empty()) output += message + "\n";
      break;
    case ChartFormat::Png:
      output = ChartPng(surface);
      // Image bytes have no room for the message, so it goes to standard error; the two text
      // formats carry it inside the output.
      if (!message.empty()) std::cerr << "quorvel-chart: " << message << '\n';
      break;
  }
  WriteOutput(command.outputFile, output);
  return 0;
}

// Answers one input line with twelve columns separated by spaces: lunar year, month, leap flag and
// day, then stem and branch for year, month, day and hour.
std::string CalendarLine(const std::filesystem::path& folder, const std::string& line) {
  std::istringstream in(line);
  int y, m, d, h, mi;
  std::string rest;
  // The second extraction has to fail: a sixth token makes the line invalid, while trailing blanks
  // are accepted.
  if (!(in >> y >> m >> d >> h >> mi) || (in >> rest)) {
    throw QuorvelError("輸入行須為五個整數：Y M D h m");
  }
  const LunarDate lunar = ConvertToLunar(folder, y, m, d);
  const Pillars p = ComputePillars(folder, y, m, d, h, mi);
  std::ostringstream out;
  // Four dashes fill the four lunar columns, so the pillars stay in columns five to twelve.
  if (lunar.IsEmpty) {
    out << "- - - -";
  } else {
    out << lunar.LunarYear << ' ' << lunar.LunarMonth << ' ' << (lunar.IsLeapMonth ? 1 : 0) << ' '
        << lunar.LunarDay;
  }
  out << ' ' << p.YearStem << ' ' << p.YearBranch << ' ' << p.MonthStem << ' ' << p.MonthBranch
      << ' ' << p.DayStem << ' ' << p.DayBranch << ' ' << p.HourStem << ' ' << p.HourBranch;
  return out.str();
}

int RunCalendar(const std::vector<std::string>& args, const std::filesystem::path& defaultFolder) {
  std::filesystem::path folder = defaultFolder;
  for (std::size_t i = 0; i < args.size(); ++i) {
    if (args[i] == "--dir" && i + 1 < args.size()) {
      folder = args[++i];
    } else {
      throw QuorvelError("不明的參數「" + args[i] + "」");
    }
  }
  std::string line;
  while (std::getline(std::cin, line)) {
    // The catch sits inside the loop so that each input line read gets one output line, and a bad
    // date does not stop the batch. An ERR line does not change the exit status; exceptions of
    // other types end the run in main.
    try {
      std::cout << CalendarLine(folder, line) << '\n';
    } catch (const QuorvelError& error) {
      std::cout << "ERR " << error.what() << '\n';
    }
  }
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  // Skips the program name and the command. With no command both iterators are argv + argc, which
  // gives an empty list.
  const std::vector<std::string> args(argv + (argc > 1 ? 2 : argc), argv + argc);
  const std::string command = argc > 1 ? argv[1] : "";
  try {
    const std::filesystem::path folder = ExecutableFolder(argv[0]);
    if (command == "chart") return RunChart(args, folder);
    if (command == "calendar") return RunCalendar(args, folder);
    std::cerr << Usage;
    return 2;
  } catch (const QuorvelError& error) {
    std::cerr << "quorvel-chart: " << error.what() << '\n';
    return 1;
  } catch (const std::exception& error) {
    // Standard library failures, such as a filesystem_error from the rename in WriteOutput, end
    // with status 1 like the program's own errors; status 2 is kept for an unknown or absent
    // command.
    std::cerr << "quorvel-chart: " << error.what() << '\n';
    return 1;
  }
}
