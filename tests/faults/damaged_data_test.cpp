// Damaged calendar data files: every damage gives either the chart of the
// intact files or a clear error that names the damaged file.

#include <gtest/gtest.h>
#include <unistd.h>

#include <fstream>
#include <functional>
#include <sstream>

#include "app/chart_output.h"
#include "app/tool_options.h"
#include "console/chart_run.h"
#include "error.h"

namespace quorvel {
namespace {

namespace fs = std::filesystem;

// SetUp copies these files and every test damages them one at a time. A name belongs here only if
// both casts read that file, because MissingOrEmptyFileIsNamed expects an error from each cast for
// each name.
constexpr const char* DataFiles[] = {"NEWYEAR.DAT", "MYEAR.DAT", "MOONDAY.DAT", "SEG.DAT",
                                     "BIG1.DAT",    "SIXTY.DAT", "END_DAY.DAT"};

// Binary mode keeps carriage returns, so the cut and replace offsets below count real bytes of the
// file. A file that cannot be opened gives an empty string, not an error.
std::string ReadBytes(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  std::ostringstream bytes;
  bytes << in.rdbuf();
  return bytes.str();
}

// The temporary stream is destroyed at the end of the statement, which flushes and closes the file
// before the next chart run opens it.
void WriteBytes(const fs::path& file, const std::string& bytes) {
  std::ofstream(file, std::ios::binary | std::ios::trunc) << bytes;
}

// Casts that read into every file, one near the start of the data and one at its end.
CastRecord TypedTimeCast(int year, int month, int day, int hour, int minute) {
  CastRecord record;
  record.CASEA = TypedTime;
  ApplyLines("132413", record);
  record.Year = FieldValue::Number(year);
  record.Month = FieldValue::Number(month);
  record.Day = FieldValue::Number(day);
  record.Hour = FieldValue::Number(hour);
  record.Minute = FieldValue::Number(minute);
  return record;
}

// Fixture with a private copy of the data files and the charts drawn from them while intact. A
// test damages one file, draws the casts again and compares; it has to call Restore before moving
// on, or the next file's error could name the wrong file.
class DamagedData : public testing::Test {
 protected:
  void SetUp() override {
    // Process id and test name together keep tests running in parallel out of each other's folder.
    folder_ =
        fs::temp_directory_path() / ("quorvel-damaged-" + std::to_string(getpid()) + "-" +
                                     testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::create_directories(folder_);
    for (const char* name : DataFiles) {
      // Without overwrite_existing a folder left behind by a killed run with the same process id
      // would make the copy throw.
      fs::copy_file(fs::path(QUORVEL_DATA_DIR) / name, folder_ / name,
                    fs::copy_options::overwrite_existing);
    }
    // Draws after all the files are copied and before any test damages one. intact_[i] belongs to
    // casts_[i], and the checks rely on that order.
    for (const CastRecord& cast : casts_) intact_.push_back(Chart(cast));
  }
  void TearDown() override { fs::remove_all(folder_); }

  // Starts from an empty surface on every call, so two results can be compared as plain text.
  // Errors of the run pass through to the caller.
  std::string Chart(const CastRecord& cast) const {
    RunEnvironment environment;
    environment.programFolder = folder_;
    ChartSurface surface;
    ChartRun(cast, environment, surface);
    return FormatAsTsv(surface);
  }

  // With `file` holding `bytes`, every cast gives its intact chart or an error naming the file.
  void ExpectIntactChartOrErrorNaming(const char* file, const std::string& bytes,
                                      const std::string& what) {
    WriteBytes(folder_ / file, bytes);
    // Both casts are tried because damage in one part of a file may reach one of them and not the
    // other. An exception of another type is not caught here and fails the test.
    for (std::size_t i = 0; i < casts_.size(); ++i) {
      try {
        const std::string chart = Chart(casts_[i]);
        EXPECT_EQ(chart, intact_[i]) << file << " " << what << ": a different chart was drawn";
      } catch (const QuorvelError& error) {
        EXPECT_NE(std::string(error.what()).find(file), std::string::npos)
            << file << " " << what << ": " << error.what();
      }
    }
  }

  // Stricter than the check above: even the intact chart counts as a failure, since a missing or
  // empty file has nothing to read.
  void ExpectErrorNaming(const char* file, const std::string& what) {
    for (const CastRecord& cast : casts_) {
      try {
        Chart(cast);
        ADD_FAILURE() << file << " " << what << ": drawn without an error";
      } catch (const QuorvelError& error) {
        EXPECT_NE(std::string(error.what()).find(file), std::string::npos)
            << what << ": " << error.what();
      }
    }
  }

  void Restore(const char* file) {
    fs::copy_file(fs::path(QUORVEL_DATA_DIR) / file, folder_ / file,
                  fs::copy_options::overwrite_existing);
  }

  fs::path folder_;
  const std::vector<CastRecord> casts_ = {TypedTimeCast(94, 1, 4, 14, 5),
                                          TypedTimeCast(120, 12, 31, 23, 59)};
  std::vector<std::string> intact_;
};

TEST_F(DamagedData, MissingOrEmptyFileIsNamed) {
  for (const char* file : DataFiles) {
    fs::remove(folder_ / file);
    ExpectErrorNaming(file, "missing");
    WriteBytes(folder_ / file, "");
    ExpectErrorNaming(file, "empty");
    Restore(file);
  }
}

TEST_F(DamagedData, TruncatedAnywhere) {
  for (const char* file : DataFiles) {
    const std::string bytes = ReadBytes(fs::path(QUORVEL_DATA_DIR) / file);
    // About eighty cuts spread over the file, and every cut in its last bytes.
    std::vector<std::size_t> cuts;
    // For 1000 bytes the step is 1000 / 80 + 1 = 13, giving cuts at 1, 14, 27 up to 989, 77 in
    // all. The + 1 keeps the step above zero for files shorter than 80 bytes.
    for (std::size_t cut = 1; cut < bytes.size(); cut += bytes.size() / 80 + 1) cuts.push_back(cut);
    // The bound on back keeps the shortest cut at one byte; the empty file has its own test. A
    // length found by both loops is simply tried twice.
    for (std::size_t back = 1; back <= 12 && back < bytes.size(); ++back) {
      cuts.push_back(bytes.size() - back);
    }
    for (std::size_t cut : cuts) {
      ExpectIntactChartOrErrorNaming(file, bytes.substr(0, cut), "cut at " + std::to_string(cut));
    }
    Restore(file);
  }
}

TEST_F(DamagedData, FieldReplacedByText) {
  for (const char* file : DataFiles) {
    const std::string bytes = ReadBytes(fs::path(QUORVEL_DATA_DIR) / file);
    // Replace the first digit run after a few chosen offsets.
    for (std::size_t at : {std::size_t{0}, bytes.size() / 3, bytes.size() / 2, bytes.size() - 4}) {
      std::string damaged = bytes;
      // An offset inside a number damages its tail: 1234 from its third digit becomes 12x9. There
      // must be a digit at or after each offset, even the one four bytes before the end, because
      // replace throws when start is npos.
      const std::size_t start = damaged.find_first_of("0123456789", at);
      const std::size_t end = damaged.find_first_not_of("0123456789.", start);
      damaged.replace(start, end - start, "x9");
      ExpectIntactChartOrErrorNaming(file, damaged, "text at " + std::to_string(start));
    }
    Restore(file);
  }
}

TEST_F(DamagedData, LineEndsBlanksAndTabsReadAlike) {
  const std::vector<std::pair<std::string, std::function<std::string(const std::string&)>>>
      variants = {
          {"CRLF",
           [](const std::string& s) {
             // Both branches build a std::string because the conditional operator needs one common
             // type.
             std::string out;
             for (char c : s) out += c == '\n' ? std::string("\r\n") : std::string(1, c);
             return out;
           }},
          {"blanks and tabs",
           [](const std::string& s) {
             // Puts blanks before the first field, around commas and around line ends: "1,2\n3"
             // becomes " \t1 \t, 2\t \n  3".
             std::string out = " \t";
             for (char c : s) {
               if (c == ',')
                 out += " \t, ";
               else if (c == '\n')
                 out += "\t \n  ";
               else
                 out += c;
             }
             return out;
           }},
          {"one field a line",
           [](const std::string& s) {
             // Swaps separators one for one, so the number and order of fields stay the same:
             // "1,2\n3" becomes "1\n2\n3".
             std::string out = s;
             for (char& c : out)
               if (c == ',') c = '\n';
             return out;
           }},
      };
  for (const char* file : DataFiles) {
    const std::string bytes = ReadBytes(fs::path(QUORVEL_DATA_DIR) / file);
    for (const auto& [name, change] : variants) {
      WriteBytes(folder_ / file, change(bytes));
      for (std::size_t i = 0; i < casts_.size(); ++i) {
        // No error is accepted here, unlike in the damage tests: a thrown QuorvelError leaves the
        // test body and fails it.
        EXPECT_EQ(Chart(casts_[i]), intact_[i]) << file << " " << name;
      }
    }
    Restore(file);
  }
}

}  // namespace
}  // namespace quorvel
