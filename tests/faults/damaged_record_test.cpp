// Damaged record files: each either loads the values it holds and draws their
// chart (or the run says what is wrong with them), or the load is refused
// with a message naming the file and the record stays as it was.

#include <gtest/gtest.h>
#include <unistd.h>

#include <array>
#include <fstream>
#include <optional>

#include "app/chart_output.h"
#include "app/tool_options.h"
#include "console/chart_run.h"
#include "console/record_file.h"
#include "error.h"

namespace quorvel {
namespace {

namespace fs = std::filesystem;
using namespace std::string_literals;

// A name outside ASCII, so the refusal has to carry its UTF-8 bytes unchanged for the search in
// the message to succeed.
constexpr const char* FileName = "損壞的卦例";

// What a successful load must store. The test also builds a second record from these values by
// hand and expects both to draw the same chart.
struct Loaded {
  std::array<double, 5> moment;  // Year … Minute
  const char* lines;             // as the chart draws them, line 1 first
};

// The last two members together choose one of three outcomes. No loads value means the load is
// refused, as for "three fields"; a loads value with a saysWhy text means the load succeeds and
// the run stops, as for "a negative year"; a loads value with an empty saysWhy means a chart is
// drawn.
struct Case {
  const char* what;
  std::string bytes;
  std::optional<Loaded> loads;  // nothing: the load is refused
  const char* saysWhy;          // in the refusal of the load or of the run; empty: drawn
};

constexpr Loaded Example = {{94, 1, 4, 14, 5}, "132413"};
constexpr const char* ExampleLine = " 94, 1, 4, 14, 5,1,3,2,4,1,3";

// Bytes of every value, with a comma now and then so that some fields appear.
std::string BinaryBytes(bool withCommas) {
  std::string bytes;
  // A fixed seed gives the same bytes on every run, so a failure can be repeated.
  unsigned state = 12345;
  for (int i = 0; i < 300; ++i) {
    // Unsigned arithmetic wraps on overflow by definition. The byte is taken from bit 16 upwards
    // because the low bits of such a generator repeat after short periods.
    state = state * 1103515245 + 12345;
    bytes += static_cast<char>(state >> 16);
    // Adds a comma after i = 3, 10, 17 up to 297, which makes 43. That is more than the ten that
    // eleven fields need, so this case is refused for its year and not for its field count.
    if (withCommas && i % 7 == 3) bytes += ',';
  }
  return bytes;
}

// Holds the same eleven values as ExampleLine, with a line end after the last one too.
std::string OneFieldALine(const char* lineEnd) {
  std::string bytes;
  for (const char* field : {"94", "1", "4", "14", "5", "1", "3", "2", "4", "1", "3"}) {
    bytes += std::string(field) + lineEnd;
  }
  return bytes;
}

// The zero-byte row needs the s suffix, since a plain literal would end at the zero. Twenty nines
// round to the double 1e20, which is why the messages show 1e+20. In "letters for line values" the
// texts x and yy both end up as code 3, so 1,3,2,4,1,3 is expected as 332413.
const std::vector<Case> Cases = {
    {"three fields", " 94, 1, 4\r\n", std::nullopt, "只有 3 個欄位"},
    {"an empty file", "", std::nullopt, "只有 0 個欄位"},
    {"only line ends", "\r\n\r\n\n", std::nullopt, "只有 0 個欄位"},
    {"letters for the year", "abc, 1, 4, 14, 5,1,3,2,4,1,3\r\n", std::nullopt, "（年）「abc」"},
    {"letters after the year", "94abc, 1, 4, 14, 5,1,3,2,4,1,3\r\n", std::nullopt,
     "（年）「94abc」"},
    {"letters for the minute", " 94, 1, 4, 14, xx,1,3,2,4,1,3\r\n", std::nullopt, "（分）「xx」"},
    {"no hour", " 94, 1, 4,, 5,1,3,2,4,1,3\r\n", std::nullopt, "（時）"},
    {"full-width digits", "９４, 1, 4, 14, 5,1,3,2,4,1,3\r\n", std::nullopt, "（年）"},
    {"a zero byte in the day", " 94, 1, 4\0, 14, 5,1,3,2,4,1,3\r\n"s, std::nullopt, "（日）"},
    {"1e300 for the year", "1e300, 1, 4, 14, 5,1,3,2,4,1,3\r\n", std::nullopt, "（年）「1e300」"},
    {"twenty digits for the year", "99999999999999999999, 1, 4, 14, 5,1,3,2,4,1,3\r\n",
     Loaded{{1e20, 1, 4, 14, 5}, "132413"}, "年「1e+20」超出"},
    {"twenty digits for the minute", " 94, 1, 4, 14, 99999999999999999999,1,3,2,4,1,3\r\n",
     Loaded{{94, 1, 4, 14, 1e20}, "132413"}, "分「1e+20」超出"},
    {"a negative year", "-5, 1, 4, 14, 5,1,3,2,4,1,3\r\n", Loaded{{-5, 1, 4, 14, 5}, "132413"},
     "年份 -5"},
    {"a fractional month", " 94, 1.5, 4, 14, 5,1,3,2,4,1,3\r\n",
     Loaded{{94, 1.5, 4, 14, 5}, "132413"}, "月「1.5」不是整數"},
    // No line code: an unmoving yin line, as a young yin line is drawn.
    {"letters for line values", " 94, 1, 4, 14, 5,x,3,2,4,1,yy\r\n",
     Loaded{{94, 1, 4, 14, 5}, "332413"}, ""},
    {"binary bytes", BinaryBytes(false), std::nullopt, "個欄位"},
    {"binary bytes between commas", BinaryBytes(true), std::nullopt, "（年）"},
    {"CR LF", std::string(ExampleLine) + "\r\n", Example, ""},
    {"LF", std::string(ExampleLine) + "\n", Example, ""},
    {"CR", std::string(ExampleLine) + "\r", Example, ""},
    {"one field a line, CR LF", OneFieldALine("\r\n"), Example, ""},
    {"one field a line, LF", OneFieldALine("\n"), Example, ""},
    {"one field a line, CR", OneFieldALine("\r"), Example, ""},
    {"blanks and tabs around fields", "\t 94 \t,\t1 , 4\t, 14 ,5\t,\t1\t, 3 ,2,\t4,1 , 3\t\r\n",
     Example, ""},
    {"byte-order mark", "\xEF\xBB\xBF" + std::string(ExampleLine) + "\r\n", Example, ""},
};

// Fixture with an empty folder for the record files. The calendar data is read straight from its
// own folder, as these tests damage nothing but records.
class DamagedRecord : public testing::Test {
 protected:
  void SetUp() override {
    folder_ =
        fs::temp_directory_path() / ("quorvel-damaged-record-" + std::to_string(getpid()) + "-" +
                                     testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::create_directories(folder_);
  }
  void TearDown() override { fs::remove_all(folder_); }

  // A record that differs from every value the files hold.
  static CastRecord Known() {
    CastRecord record;
    record.CASEA = RecordFile;
    record.SaveName = "NOW";
    record.Year = FieldValue::Number(100);
    record.Month = FieldValue::Number(12);
    record.Day = FieldValue::Number(31);
    record.Hour = FieldValue::Number(23);
    record.Minute = FieldValue::Number(59);
    ApplyLines("444444", record);
    // Not one of the eleven fields in the file, so it shows whether a refused load touched
    // anything beyond them.
    record.古D1 = 5;
    return record;
  }

  // The caller passes the surface in, so it can still look at what the surface holds after the run
  // has thrown.
  static std::string Chart(const CastRecord& record, ChartSurface& surface) {
    RunEnvironment environment;
    environment.programFolder = QUORVEL_DATA_DIR;
    ChartRun(record, environment, surface);
    return FormatAsTsv(surface);
  }

  fs::path folder_;
};

// Takes each case through load, run and comparison. A refusal ends the case at the load; otherwise
// the stored values are checked first, then the chart or the error of the run.
TEST_F(DamagedRecord, LoadsWhatItHoldsOrIsRefusedNamingTheFile) {
  for (const Case& c : Cases) {
    std::ofstream(folder_ / FileName, std::ios::binary | std::ios::trunc) << c.bytes;
    // Kept apart from the record being loaded, as the reference for "unchanged" and as the base of
    // the hand-built record further down.
    const CastRecord known = Known();
    CastRecord record = known;
    try {
      ReadCastRecord(record, folder_, FileName);
    } catch (const QuorvelError& error) {
      const std::string message = error.what();
      EXPECT_FALSE(c.loads) << c.what << ": refused: " << message;
      EXPECT_NE(message.find(FileName), std::string::npos) << c.what << ": " << message;
      EXPECT_NE(message.find(c.saysWhy), std::string::npos) << c.what << ": " << message;
      EXPECT_EQ(CastRecordLine(record), CastRecordLine(known)) << c.what;
      EXPECT_EQ(record.CASEA, known.CASEA);
      EXPECT_EQ(record.SaveName, known.SaveName);
      EXPECT_EQ(record.古D1, known.古D1);
      continue;
    }
    // Has to come before the checks below, which read through c.loads and need a value in it.
    if (!c.loads) {
      ADD_FAILURE() << c.what << ": loaded";
      continue;
    }
    const std::array<const FieldValue*, 5> moment = {&record.Year, &record.Month, &record.Day,
                                                     &record.Hour, &record.Minute};
    for (std::size_t i = 0; i < moment.size(); ++i) {
      EXPECT_TRUE(moment[i]->IsNumber()) << c.what << " field " << i + 1;
      // Exact comparison is right here: 1.5 has an exact double, and twenty nines read as the same
      // double as the literal 1e20.
      EXPECT_EQ(moment[i]->AsNumber(), c.loads->moment[i]) << c.what << " field " << i + 1;
    }
    EXPECT_EQ(record.CASEA, known.CASEA);
    EXPECT_EQ(record.SaveName, known.SaveName);

    ChartSurface shown;
    // Marks the surface, so a failing run that cleared or partly drew it would show up against the
    // copy taken next.
    shown.PlaceText(1, 1, "before");
    const ChartSurface before = shown;
    try {
      const std::string chart = Chart(record, shown);
      EXPECT_STREQ(c.saysWhy, "") << c.what << ": drawn";
      // Starts from known, so the two records can differ only in what the load stored.
      CastRecord clean = known;
      clean.Year = FieldValue::Number(c.loads->moment[0]);
      clean.Month = FieldValue::Number(c.loads->moment[1]);
      clean.Day = FieldValue::Number(c.loads->moment[2]);
      clean.Hour = FieldValue::Number(c.loads->moment[3]);
      clean.Minute = FieldValue::Number(c.loads->moment[4]);
      ApplyLines(c.loads->lines, clean);
      // This surface starts empty while shown held "before". Equal texts therefore also prove that
      // a successful run replaced the old contents.
      ChartSurface expected;
      EXPECT_EQ(chart, Chart(clean, expected)) << c.what;
    } catch (const QuorvelError& error) {
      const std::string message = error.what();
      // Needed beside the search below, because an empty saysWhy is found in any message.
      EXPECT_STRNE(c.saysWhy, "") << c.what << ": not drawn: " << message;
      EXPECT_NE(message.find(c.saysWhy), std::string::npos) << c.what << ": " << message;
      EXPECT_EQ(shown.Placements(), before.Placements()) << c.what;
    }
  }
}

TEST_F(DamagedRecord, ALoadedRecordSavesAndLoadsAgainAsTheSameNumbers) {
  // The reader takes "1e+20" for a text, so large numbers are saved in plain digits.
  std::ofstream(folder_ / FileName, std::ios::binary)
      << "99999999999999999999, 0.0000001, 4, 14, 5,1.5,3,2,4,1,3\r\n";
  CastRecord loaded = Known();
  ReadCastRecord(loaded, folder_, FileName);
  // The name decides which file is written, so the first file stays and the second load reads what
  // was really saved.
  loaded.SaveName = "again";
  WriteCastRecord(loaded, folder_);
  // Starts again from the known values, year 100 and month 12, so a field the second load skipped
  // could not pass as 1e20 or 1e-7.
  CastRecord again = Known();
  ReadCastRecord(again, folder_, "again");
  EXPECT_EQ(again.Year.AsNumber(), 1e20);
  EXPECT_EQ(again.Month.AsNumber(), 1e-7);
  // 1.5 is no line code, yet it has to come back as a number and not as a text.
  EXPECT_TRUE(again.f初爻.IsNumber());
  EXPECT_EQ(again.f初爻.AsNumber(), 1.5);
}

}  // namespace
}  // namespace quorvel
