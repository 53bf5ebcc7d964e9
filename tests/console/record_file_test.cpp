/*
 * Exercises saving and loading a cast as one comma-separated line of eleven fields: five moment
 * numbers, then six line values. Each test works in a folder of its own, which the fixture creates
 * before it and deletes after it. Files are compared byte for byte, and the failure tests also
 * check that neither the record nor the files already there have changed. Round trips go through
 * the writer, the reader and the writer again.
 */
#include "console/record_file.h"

#include <gtest/gtest.h>

#include <fstream>
#include <set>
#include <sstream>

#include "error.h"

namespace quorvel {
namespace {

namespace fs = std::filesystem;

class RecordFileTest : public ::testing::Test {
 protected:
  void SetUp() override {
    folder =
        fs::temp_directory_path() /
        ("record_file_test_" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) +
         "_" + ::testing::UnitTest::GetInstance()->current_test_info()->name());
    // Clears what an interrupted earlier run may have left, since FolderContents is compared with
    // an exact set.
    fs::remove_all(folder);
    fs::create_directories(folder);
  }
  void TearDown() override { fs::remove_all(folder); }

  void WriteFile(const std::string& name, const std::string& contents) {
    // Binary mode keeps \r\n as given on every platform. The temporary stream closes at the end of
    // the statement, so the file is complete when the test goes on.
    std::ofstream(folder / name, std::ios::binary) << contents;
  }
  std::string ReadFile(const std::string& name) {
    // A missing file reads as an empty string here, not as an error.
    std::ifstream in(folder / name, std::ios::binary);
    std::ostringstream contents;
    contents << in.rdbuf();
    return contents.str();
  }
  std::set<fs::path> FolderContents() {
    // Lists direct children only, directories included; what lies inside "inner" has to be checked
    // separately.
    return {fs::directory_iterator(folder), fs::directory_iterator()};
  }

  static CastRecord Example() {
    CastRecord record;
    record.Year = FieldValue::Number(94);
    record.Month = FieldValue::Number(1);
    record.Day = FieldValue::Number(4);
    record.Hour = FieldValue::Number(14);
    record.Minute = FieldValue::Number(5);
    const char* lines[] = {"1", "3", "2", "4", "1", "3"};
    for (int line = 1; line <= 6; ++line) record.Line(line) = FieldValue::Text(lines[line - 1]);
    record.SaveName = "NOW";
    return record;
  }

  fs::path folder;
};

TEST_F(RecordFileTest, WritesTheLineWithSignedNumbersAndCrLf) {
  WriteCastRecord(Example(), folder);
  EXPECT_EQ(ReadFile("NOW"), " 94, 1, 4, 14, 5,1,3,2,4,1,3\r\n");
  EXPECT_EQ(FolderContents(), std::set<fs::path>{folder / "NOW"});  // no temporary left

  CastRecord record;
  record.Year = FieldValue::Number(-3);
  record.f二爻 = FieldValue::Number(2);  // a loaded line value is written as its digit
  record.SaveName = "other";
  WriteCastRecord(record, folder);
  // Moment fields that were never set are written as 0 with a blank in the sign column, while
  // empty lines leave nothing between their commas. The -3 uses that column for its sign.
  EXPECT_EQ(ReadFile("other"), "-3, 0, 0, 0, 0,,2,,,,\r\n");
}

TEST_F(RecordFileTest, ReplacesAnOlderFileWhole) {
  WriteFile("NOW", " 99, 9, 9, 9, 9,4,4,4,4,4,4,and a longer tail that must go\r\n");
  WriteCastRecord(Example(), folder);
  EXPECT_EQ(ReadFile("NOW"), " 94, 1, 4, 14, 5,1,3,2,4,1,3\r\n");
}

TEST_F(RecordFileTest, AFailedWriteLeavesTheOldFile) {
  WriteFile("NOW", "old\r\n");
  fs::permissions(folder, fs::perms::owner_read | fs::perms::owner_exec);
  // The probe finds out whether the permission change has any effect. If it doesn't, the write
  // would succeed and the checks below would fail for no good reason.
  const bool canStillWrite = std::ofstream(folder / "probe").good();  // root ignores permissions
  if (!canStillWrite) {
    EXPECT_THROW(WriteCastRecord(Example(), folder), QuorvelError);
    EXPECT_EQ(ReadFile("NOW"), "old\r\n");
  }
  // Write permission has to return before the probe can be removed and before TearDown can empty
  // the folder. Removing a probe that was never created is not an error.
  fs::permissions(folder, fs::perms::owner_all);
  fs::remove(folder / "probe");
  CastRecord intoMissingFolder = Example();
  EXPECT_THROW(WriteCastRecord(intoMissingFolder, folder / "missing"), QuorvelError);
}

TEST_F(RecordFileTest, ReadsTheExampleAsNumbersAndTheTopLineAsText) {
  // The four variants are the written form, blanks before the lines instead of the numbers, a
  // second record that must be ignored, and a last line without \r\n.
  for (const char* contents :
       {" 94, 1, 4, 14, 5,1,3,2,4,1,3\r\n", "94,1,4,14,5, 1, 3, 2, 4, 1, 3\r\n",
        " 94, 1, 4, 14, 5,1,3,2,4,1,3\r\n 1, 1, 1, 1, 1,4,4,4,4,4,4\r\n",
        " 94, 1, 4, 14, 5,1,3,2,4,1,3"}) {
    WriteFile("case", contents);
    CastRecord record;
    record.CASEA = TypedTime;
    record.SaveName = "kept";
    record.古D1 = 3;
    ReadCastRecord(record, folder, "case");
    EXPECT_EQ(record.Year.AsNumber(), 94) << contents;
    EXPECT_EQ(record.Month.AsNumber(), 1);
    EXPECT_EQ(record.Day.AsNumber(), 4);
    EXPECT_EQ(record.Hour.AsNumber(), 14);
    EXPECT_EQ(record.Minute.AsNumber(), 5);
    const char* codes[] = {"1", "3", "2", "4", "1"};
    for (int line = 1; line <= 5; ++line) {
      EXPECT_TRUE(record.Line(line).IsNumber()) << contents << line;
      EXPECT_TRUE(record.Line(line).Equals(codes[line - 1]));
    }
    // Only the top line stays text. In the second variant its field is " 3", so the leading blank
    // must be dropped to give "3".
    EXPECT_TRUE(record.f六爻.IsText());
    EXPECT_EQ(record.f六爻.AsText(), "3");
    EXPECT_EQ(record.CASEA, TypedTime);
    EXPECT_EQ(record.SaveName, "kept");
    EXPECT_EQ(record.古D1, 3);
  }
}

TEST_F(RecordFileTest, WrittenRecordsReadBackAndWriteAgainTheSame) {
  WriteCastRecord(Example(), folder);
  CastRecord loaded;
  ReadCastRecord(loaded, folder, "NOW");
  // Loading doesn't set SaveName, so it must be given before the record can be written.
  loaded.SaveName = "again";
  WriteCastRecord(loaded, folder);
  EXPECT_EQ(ReadFile("again"), ReadFile("NOW"));
}

TEST_F(RecordFileTest, AFileThatEndsEarlyChangesNothing) {
  // Ten fields, one short of a record. Their values differ from Example, so a partial load would
  // show in the comparison below.
  WriteFile("short", " 99, 2, 3, 4, 5,2,2,2,2,2\r\n");
  CastRecord record = Example();
  try {
    ReadCastRecord(record, folder, "short");
    FAIL() << "a short file loaded";
  } catch (const QuorvelError& error) {
    EXPECT_NE(std::string(error.what()).find("short"), std::string::npos) << error.what();
    // 10 is the number of fields the file holds, 5 + 5.
    EXPECT_NE(std::string(error.what()).find("10"), std::string::npos) << error.what();
  }
  EXPECT_EQ(CastRecordLine(record), CastRecordLine(Example()));
  EXPECT_THROW(ReadCastRecord(record, folder, "missing"), QuorvelError);
  // On some platforms a directory opens as a stream and fails only at the first read, so this
  // differs from a missing file.
  fs::create_directory(folder / "adir");
  EXPECT_THROW(ReadCastRecord(record, folder, "adir"), QuorvelError);
  EXPECT_EQ(CastRecordLine(record), CastRecordLine(Example()));
}

TEST_F(RecordFileTest, UnsafeNamesAreRefusedBeforeAnyFileIsTouched) {
  // Working one level down gives "../NOW" a place inside the test folder to land, where the before
  // and after listings would show it.
  fs::create_directories(folder / "inner");
  WriteFile("inner/NOW", "inner\r\n");
  const std::set<fs::path> before = FolderContents();
  for (const char* name : {"", "/tmp/NOW", "inner/NOW", "..", "../NOW", "a..b", ".", "a\\b",
                           "line\nfeed", "bell\a", "seg.dat", "END_DAY.DAT", "quorvel-chart"}) {
    CastRecord record = Example();
    record.SaveName = name;
    EXPECT_THROW(WriteCastRecord(record, folder / "inner"), QuorvelError) << name;
    EXPECT_THROW(ReadCastRecord(record, folder / "inner", name), QuorvelError) << name;
    EXPECT_EQ(CastRecordLine(record), CastRecordLine(Example())) << name;
  }
  EXPECT_EQ(FolderContents(), before);
  EXPECT_EQ(ReadFile("inner/NOW"), "inner\r\n");
  // Blanks, a single dot and characters outside ASCII are allowed.
  EXPECT_NO_THROW(CheckRecordName("卦例 2005.txt"));
}

}  // namespace
}  // namespace quorvel
