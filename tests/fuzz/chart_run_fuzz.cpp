// A whole chart run over a fuzzed cast record and one fuzzed calendar data
// file: the run draws a chart or stops with a clear error, and a failing run
// leaves the chart shown before untouched.
#include <unistd.h>

#include <array>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "console/chart_run.h"
#include "error.h"

namespace {

namespace fs = std::filesystem;

constexpr std::array<const char*, 7> DataFiles = {
    "NEWYEAR.DAT", "MYEAR.DAT", "MOONDAY.DAT", "SEG.DAT", "BIG1.DAT", "SIXTY.DAT", "END_DAY.DAT"};
constexpr std::size_t HeaderSize = 20;

fs::path& ProgramFolder() {
  static fs::path folder;
  return folder;
}

// Streams, not fs::copy_file: libFuzzer's timer signal interrupts the
// latter's system call, which it does not retry.
void CopyDataFile(const char* name) {
  std::ifstream in(fs::path(QUORVEL_DATA_DIR) / name, std::ios::binary);
  std::ofstream out(ProgramFolder() / name, std::ios::binary | std::ios::trunc);
  out << in.rdbuf();
  if (!in || !out) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  ProgramFolder() = fs::temp_directory_path() / ("quorvel-fuzz-run-" + std::to_string(getpid()));
  fs::create_directories(ProgramFolder());
  for (const char* name : DataFiles) CopyDataFile(name);
  std::atexit([] { fs::remove_all(ProgramFolder()); });
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < HeaderSize) return 0;
  using namespace quorvel;
  CastRecord record;
  record.CASEA = data[0] % 6;
  for (int line = 1; line <= 6; ++line) {
    const int code = data[line] % 6;  // 0 empty, 1..4 codes, 5 a number
    if (code == 5) {
      record.Line(line) = FieldValue::Number(data[line] % 7);
    } else if (code > 0) {
      record.Line(line) = FieldValue::Text(std::string(1, static_cast<char>('0' + code)));
    }
  }
  // Around the real ranges and a little outside them, negatives included.
  record.Year = FieldValue::Number(static_cast<std::int8_t>(data[7]) + 60);
  record.Month = FieldValue::Number(static_cast<std::int8_t>(data[8]) % 16);
  record.Day = FieldValue::Number(static_cast<std::int8_t>(data[9]) % 34);
  record.Hour = FieldValue::Number(static_cast<std::int8_t>(data[10]) % 26);
  record.Minute = FieldValue::Number(static_cast<std::int8_t>(data[11]) % 62);
  int* pillars[] = {&record.古Y1, &record.古Y2, &record.古M1, &record.古M2,
                    &record.古D1, &record.古D2, &record.古H1};
  for (int i = 0; i < 7; ++i) *pillars[i] = static_cast<std::int8_t>(data[12 + i]) % 15;
  record.古H2 = static_cast<std::int8_t>(data[19]) % 15;

  const std::size_t damaged = data[0] / 6 % 8;  // 7: every file intact
  if (damaged < DataFiles.size()) {
    std::ofstream out(ProgramFolder() / DataFiles[damaged], std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(data + HeaderSize),
              static_cast<std::streamsize>(size - HeaderSize));
  }

  RunEnvironment environment;
  environment.programFolder = ProgramFolder();
  environment.typedPillarOptionSelected = data[1] % 2 == 0;
  ChartSurface shown;
  shown.PlaceText(1, 1, "before");
  try {
    ChartRun(record, environment, shown);
    if (shown.Placements().empty() || shown.Placements()[0].text == "before") std::abort();
  } catch (const QuorvelError& error) {
    if (shown.Placements().size() != 1 || error.what()[0] == '\0') std::abort();
  }
  if (damaged < DataFiles.size()) CopyDataFile(DataFiles[damaged]);
  return 0;
}
