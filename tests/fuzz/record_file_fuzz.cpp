// Any bytes as a record file, and as a record name. A load stores all eleven
// fields or throws and leaves the record as it was; a loaded record draws or
// throws, and draws only a moment that exists; saving and loading it again
// gives the same eleven fields. An accepted name stays inside the folder.
#include <unistd.h>

#include <array>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string_view>

#include "console/chart_run.h"
#include "console/record_file.h"
#include "error.h"

namespace {

namespace fs = std::filesystem;
using namespace quorvel;

constexpr std::array<const char*, 7> DataFiles = {
    "NEWYEAR.DAT", "MYEAR.DAT", "MOONDAY.DAT", "SEG.DAT", "BIG1.DAT", "SIXTY.DAT", "END_DAY.DAT"};

// A function-local static is built on first use, so the folder exists as an object whenever an
// entry point or the exit handler asks for it.
fs::path& ProgramFolder() {
  static fs::path folder;
  return folder;
}

// Runs at exit, where an exception would terminate the process; the error_code overload reports
// failure without throwing.
void RemoveProgramFolder() {
  std::error_code ignored;
  fs::remove_all(ProgramFolder(), ignored);
}

// Mixes kinds on purpose: Hour is the text 14 while its neighbours are numbers, so a refused load
// that changed only the kind is noticed. The lines get the codes 2, 3, 4, 1, 2, 3 from line % 4 +
// 1.
CastRecord KnownRecord() {
  CastRecord record;
  record.CASEA = TypedTime;
  record.Year = FieldValue::Number(94);
  record.Month = FieldValue::Number(1);
  record.Day = FieldValue::Number(4);
  record.Hour = FieldValue::Text("14");
  record.Minute = FieldValue::Number(5);
  for (int line = 1; line <= 6; ++line) {
    record.Line(line) = FieldValue::Text(std::string(1, static_cast<char>('0' + line % 4 + 1)));
  }
  record.SaveName = "kept";
  record.古Y1 = 3;
  record.古D2 = 7;
  record.古H2 = 12;
  return record;
}

// Kind counts as well as value: the number 14 and the text 14 are different fields.
bool SameField(const FieldValue& a, const FieldValue& b) {
  if (a.IsEmpty() != b.IsEmpty() || a.IsNumber() != b.IsNumber()) return false;
  if (a.IsNumber()) return a.AsNumber() == b.AsNumber();
  return a.AsText() == b.AsText();
}

// Listed in the order the file holds them. The pointers refer into the record passed in, which has
// to outlive the array.
std::array<const FieldValue*, 11> ElevenFields(const CastRecord& record) {
  return {&record.Year,  &record.Month, &record.Day,   &record.Hour,  &record.Minute, &record.f初爻,
          &record.f二爻, &record.f三爻, &record.f四爻, &record.f五爻, &record.f六爻};
}

bool SameElevenFields(const CastRecord& a, const CastRecord& b) {
  const auto left = ElevenFields(a);
  const auto right = ElevenFields(b);
  for (std::size_t i = 0; i < left.size(); ++i) {
    if (!SameField(*left[i], *right[i])) return false;
  }
  return true;
}

// Covers what the record file does not hold; a load must leave these alone whether it succeeds or
// throws.
bool SameOtherFields(const CastRecord& a, const CastRecord& b) {
  return a.CASEA == b.CASEA && a.SaveName == b.SaveName && a.古Y1 == b.古Y1 && a.古Y2 == b.古Y2 &&
         a.古M1 == b.古M1 && a.古M2 == b.古M2 && a.古D1 == b.古D1 && a.古D2 == b.古D2 &&
         a.古H1 == b.古H1 && a.古H2 == b.古H2;
}

// A number the file holds, not the leading number of a damaged text.
bool IsWholeIn(const FieldValue& field, double low, double high) {
  const double value = field.AsNumber();
  // A NaN fails the comparison with its own truncation, so it is never taken for whole.
  return field.IsNumber() && value == std::trunc(value) && value >= low && value <= high;
}

// A refusal needs only a message that is not empty. An accepted name must be a single path
// component of 1 to 255 bytes without separators or control characters.
void CheckName(std::string_view name) {
  try {
    CheckRecordName(name);
  } catch (const QuorvelError& error) {
    if (error.what()[0] == '\0') std::abort();
    return;
  }
  if (name.empty() || name == "." || name == ".." || name.size() > 255) std::abort();
  // Read as unsigned, so UTF-8 bytes from 0x80 up are not negative and do not count as below 0x20.
  for (unsigned char c : name) {
    if (c == '/' || c == '\\' || c < 0x20 || c == 0x7f) std::abort();
  }
  if (fs::path(std::string(name)).has_parent_path()) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  ProgramFolder() = fs::temp_directory_path() / ("quorvel-fuzz-record-" + std::to_string(getpid()));
  fs::create_directories(ProgramFolder());
  for (const char* name : DataFiles) {
    fs::copy_file(fs::path(QUORVEL_DATA_DIR) / name, ProgramFolder() / name,
                  fs::copy_options::overwrite_existing);
  }
  // Registered after the first ProgramFolder() call. Exit handlers and static destructors run in
  // reverse order, so the path still exists when the folder is removed.
  std::atexit(RemoveProgramFolder);
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);
  // The same input serves twice, first as a name and then as the contents of the file.
  CheckName(bytes);

  {
    // The enclosing block closes the stream, so the load below sees all the bytes.
    std::ofstream out(ProgramFolder() / "case", std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  }
  const CastRecord known = KnownRecord();
  CastRecord record = known;
  try {
    ReadCastRecord(record, ProgramFolder(), "case");
  } catch (const QuorvelError& error) {
    if (error.what()[0] == '\0') std::abort();
    if (!SameElevenFields(record, known) || !SameOtherFields(record, known)) std::abort();
    return 0;
  }
  // The sixth line is the last field of the file and is kept as text, even when it holds a digit.
  if (!SameOtherFields(record, known) || !record.f六爻.IsText()) std::abort();

  RunEnvironment environment;
  environment.programFolder = ProgramFolder();
  // Starts empty, so any placement after an error means that a failed run had drawn.
  ChartSurface shown;
  try {
    ChartRun(record, environment, shown);
    // A chart is drawn only for a moment that exists within the data.
    if (!IsWholeIn(record.Year, 1, 120) || !IsWholeIn(record.Month, 1, 12) ||
        !IsWholeIn(record.Day, 1, 31) || !IsWholeIn(record.Hour, 0, 23) ||
        !IsWholeIn(record.Minute, 0, 59)) {
      std::abort();
    }
  } catch (const QuorvelError& error) {
    if (error.what()[0] == '\0' || !shown.Placements().empty()) std::abort();
  }

  // Only the copy gets the new name; the write and the second load stand outside any try block, so
  // an error from either stops the fuzzer as a finding.
  CastRecord saved = record;
  saved.SaveName = "again";
  WriteCastRecord(saved, ProgramFolder());
  // Starts from the known values, so a field that the second load left out differs from the first
  // load unless the two happen to agree.
  CastRecord reloaded = known;
  ReadCastRecord(reloaded, ProgramFolder(), "again");
  if (!SameElevenFields(reloaded, record)) std::abort();
  return 0;
}
