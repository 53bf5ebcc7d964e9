// Anything typed into the lists and boxes: an exactly matching item is taken,
// any other text leaves the value as it was, a typed moment is read through
// its leading numbers and refused when it never was, and a name is taken
// exactly or refused. After every text the window still takes valid input.

#include <array>
#include <optional>
#include <set>

#include "window_test_support.h"

namespace quorvel::testing {
namespace {

namespace fs = std::filesystem;

// One odd input. The `what` label goes into failure messages in place of `text`, which may be
// unprintable or 100,000 characters long.
struct Typed {
  const char* what;
  QString text;
};

// The same texts for every list and box; `item` is a text the control takes.
std::vector<Typed> OddTexts(const QString& item) {
  // The order is part of the contract: the date test matches these entries by position with its
  // own table of results, so an entry added, removed or moved here needs the same change there.
  // The labels don't depend on `item`, so two lists built from different items line up entry by
  // entry.
  return {
      {"empty", QString()},
      {"100 000 digits", QString(100000, QLatin1Char('9'))},
      {"100 000 Chinese characters", QString(100000, QChar(0x5366))},
      {"control characters", QString::fromUtf8("\x01\x02\x1b\x7f")},
      {"tab and line feed between digits", QString::fromUtf8("\t1\n2")},
      {"full-width digits", QString::fromUtf8("１２")},
      {"sign and decimal point", QStringLiteral("-3.5")},
      {"plus sign", QStringLiteral("+7")},
      {"exponent", QStringLiteral("1e3")},
      {"number past every table", QStringLiteral("13")},
      {"item and a trailing blank", item + QLatin1Char(' ')},
      {"item and a line feed", item + QLatin1Char('\n')},
  };
}

constexpr std::array<const char*, 6> LineLists = {"初爻", "二爻", "三爻", "四爻", "五爻", "六爻"};
// Same order as the values from Moment(), so one index serves both.
constexpr std::array<const char*, 5> DateLists = {"曆年", "曆月", "曆日", "曆時", "曆分"};
// Stem and branch lists alternate, stems at even positions. The pillar test picks its texts by `i
// % 2`, and PillarIndices() returns its values in this same order.
constexpr std::array<const char*, 8> PillarLists = {"古年干", "古年支", "古月干", "古月支",
                                                    "古日干", "古日支", "古時干", "古時支"};

class TypedInputTest : public WindowTest {
 protected:
  std::vector<QString> Errors() const { return dialogs->Texts(ShownBox::Error); }

  std::array<double, 5> Moment() const {
    const CastRecord& r = form->Record();
    return {r.Year.AsNumber(), r.Month.AsNumber(), r.Day.AsNumber(), r.Hour.AsNumber(),
            r.Minute.AsNumber()};
  }
  // Indices count from 1, stems up to 10 and branches up to 12: 乙 and 丑 both give 2, 癸 gives 10
  // and 亥 gives 12.
  std::array<int, 8> PillarIndices() const {
    const CastRecord& r = form->Record();
    return {r.古Y1, r.古Y2, r.古M1, r.古M2, r.古D1, r.古D2, r.古H1, r.古H2};
  }
  std::vector<std::string> LineValues() const {
    std::vector<std::string> values;
    for (int line = 1; line <= 6; ++line) values.push_back(form->Record().Line(line).AsText());
    return values;
  }
  // A sorted set, because directory iteration has no fixed order. Comparing two of them shows
  // files added or removed, but not a file whose contents changed.
  std::set<fs::path> FolderContents() const {
    return {fs::directory_iterator(folder), fs::directory_iterator()};
  }
  // Binary mode keeps the "\r\n" in `line` byte for byte on every platform. The temporary stream
  // closes at the end of the statement, so the file is complete before a test loads it.
  void WriteRecord(const std::string& name, const std::string& line) {
    std::ofstream(RecordPath(name), std::ios::binary) << line;
  }
  // The typed-time commit with the five date texts and the save name.
  void CommitMoment(const std::array<QString, 5>& texts, const QString& saveName) {
    Click("Option2");
    for (std::size_t i = 0; i < DateLists.size(); ++i) SetText(DateLists[i], texts[i]);
    SetText("newname", saveName);
    Click("Command2");
  }
};

TEST_F(TypedInputTest, LineListsTakeOnlyAnExactItem) {
  Start();
  SetLines({"Ｏ 老陽", "Ｏ 老陽", "Ｏ 老陽", "Ｏ 老陽", "Ｏ 老陽", "Ｏ 老陽"});
  Click("Command1");
  // The line values are 1 for 少陽, 2 for 老陽, 3 for 少陰 and 4 for 老陰.
  const std::vector<std::string> oldYang(6, "2");
  ASSERT_EQ(LineValues(), oldYang);

  // The item differs from the one already set, so a list that wrongly took "Ｘ 老陰" with its
  // trailing blank would show 4 instead of 2.
  for (const Typed& typed : OddTexts(QString::fromUtf8("Ｘ 老陰"))) {
    for (const char* list : LineLists) SetText(list, typed.text);
    const int runsBefore = RunCount();
    Click("Command1");
    EXPECT_EQ(LineValues(), oldYang) << typed.what;
    EXPECT_EQ(ReadWholeFile(RecordPath("NOW")), " 94, 1, 4, 14, 5,2,2,2,2,2,2\r\n") << typed.what;
    // Unmatched text is no error here: the click still runs once, with the line values kept from
    // before.
    EXPECT_EQ(RunCount(), runsBefore + 1) << typed.what;
    EXPECT_TRUE(LastRunSucceeded()) << typed.what;
  }
  EXPECT_TRUE(Errors().empty());

  // Uses all four line values in mixed order, so a list stuck on its old value or swapped with
  // another would show.
  SetLines({"Ｘ 老陰", "-- 少陰", "─ 少陽", "Ｏ 老陽", "-- 少陰", "Ｘ 老陰"});
  Click("Command1");
  EXPECT_EQ(LineValues(), (std::vector<std::string>{"4", "3", "1", "2", "3", "4"}));
  EXPECT_TRUE(LastRunSucceeded());
}

TEST_F(TypedInputTest, PillarListsTakeOnlyAnExactItemAndNeverANumber) {
  Start();
  Click("Option4");
  // Starts at the second stem and branch, so that index 1, which 甲 or 子 would give if taken with a
  // trailing blank, stands out as a change.
  const std::array<const char*, 8> chosen = {"乙", "丑", "丙", "寅", "丁", "卯", "戊", "辰"};
  for (std::size_t i = 0; i < PillarLists.size(); ++i) {
    SetText(PillarLists[i], QString::fromUtf8(chosen[i]));
  }
  Click("Command4");
  const std::array<int, 8> indices = {2, 2, 3, 3, 4, 4, 5, 5};
  ASSERT_EQ(PillarIndices(), indices);

  const std::vector<Typed> stemTexts = OddTexts(QString::fromUtf8("甲"));
  const std::vector<Typed> branchTexts = OddTexts(QString::fromUtf8("子"));
  for (std::size_t t = 0; t < stemTexts.size(); ++t) {
    for (std::size_t i = 0; i < PillarLists.size(); ++i) {
      SetText(PillarLists[i], (i % 2 == 0 ? stemTexts : branchTexts)[t].text);
    }
    const int runsBefore = RunCount();
    Click("Command4");
    EXPECT_EQ(PillarIndices(), indices) << stemTexts[t].what;
    EXPECT_EQ(RunCount(), runsBefore + 1) << stemTexts[t].what;
    EXPECT_TRUE(LastRunSucceeded()) << stemTexts[t].what;
  }
  // Nothing clears the shown boxes in this test, so this covers every click since the start.
  EXPECT_TRUE(dialogs->shown.empty());  // the day stem stayed set

  // The last item of both kinds, to reach the upper ends 10 and 12.
  for (std::size_t i = 0; i < PillarLists.size(); ++i) {
    SetText(PillarLists[i], QString::fromUtf8(i % 2 == 0 ? "癸" : "亥"));
  }
  Click("Command4");
  EXPECT_EQ(PillarIndices(), (std::array<int, 8>{10, 12, 10, 12, 10, 12, 10, 12}));
  EXPECT_TRUE(ChartShows("癸") && ChartShows("亥"));
}

TEST_F(TypedInputTest, DateListsGiveTheirLeadingNumberOrARefusal) {
  // What each text gives in the year, month, day, hour and minute list while
  // the others hold 94 (2005), 1, 4, 14, 5; nothing: the moment is refused.
  using Taken = std::array<std::optional<double>, 5>;
  const std::optional<double> no;
  // One row for each entry of OddTexts, one column for each date list. Text without a leading
  // number reads as 0, which is a valid hour or minute but no month or day, and is refused as a
  // year too. In the row for 13 only the month refuses. "100 (2011)" with a blank after it gives
  // 100, as reading stops after the leading number.
  const std::vector<Taken> taken = {
      {no, no, no, 0, 0},     // empty
      {no, no, no, no, no},   // digits far past any range
      {no, no, no, 0, 0},     // Chinese characters
      {no, no, no, 0, 0},     // control characters
      {12, 12, 12, 12, 12},   // blanks, tabs and line feeds are passed over
      {no, no, no, 0, 0},     // full-width digits are no digits
      {no, no, no, no, no},   // -3.5
      {7, 7, 7, 7, 7},        // +7
      {1, 1, 1, 1, 1},        // 1e3 stops at the letter
      {13, no, 13, 13, 13},   // 13
      {100, 12, 12, 12, 12},  // an item and a blank
      {100, 12, 12, 12, 12},  // an item and a line feed
  };
  const std::array<QString, 5> valid = {QStringLiteral("94 (2005)"), QStringLiteral("1"),
                                        QStringLiteral("4"), QStringLiteral("14"),
                                        QStringLiteral("5")};
  Start();
  // Only one list holds odd text at a time, so a refusal can be traced to that list.
  for (std::size_t list = 0; list < DateLists.size(); ++list) {
    const std::vector<Typed> texts =
        OddTexts(list == 0 ? QStringLiteral("100 (2011)") : QStringLiteral("12"));
    // Guards the lookup in `taken` below. It catches a missing row, but not two rows in the wrong
    // order.
    ASSERT_EQ(texts.size(), taken.size());
    for (std::size_t t = 0; t < texts.size(); ++t) {
      const std::string what = std::string(DateLists[list]) + " " + texts[t].what;
      std::array<QString, 5> typed = valid;
      typed[list] = texts[t].text;
      // Read anew for each text, since the last accepted commit may have changed the moment.
      const std::array<double, 5> before = Moment();
      const int runsBefore = RunCount();
      dialogs->shown.clear();
      CommitMoment(typed, QStringLiteral("typed"));
      // The condition asks whether a value is present, not whether it is nonzero, so an expected
      // hour or minute of 0 still counts as accepted.
      if (const std::optional<double> value = taken[t][list]) {
        // The message is built only when the check fails, and then there is at least one error to
        // index.
        EXPECT_TRUE(Errors().empty()) << what << ": " << Errors()[0].toStdString();
        EXPECT_EQ(Moment()[list], *value) << what;
        EXPECT_EQ(RunCount(), runsBefore + 1) << what;
        EXPECT_TRUE(LastRunSucceeded()) << what;
      } else {
        // Must be an ASSERT: the next line indexes the first error.
        ASSERT_EQ(Errors().size(), 1u) << what;
        EXPECT_TRUE(Errors()[0].startsWith(QString::fromUtf8("無法採用輸入的時間：")))
            << what << ": " << Errors()[0].toStdString();
        EXPECT_EQ(Moment(), before) << what;
        EXPECT_EQ(RunCount(), runsBefore) << what;
      }
    }
  }
  CommitMoment({QStringLiteral("95 (2006)"), QStringLiteral("3"), QStringLiteral("8"),
                QStringLiteral("10"), QStringLiteral("30")},
               QStringLiteral("typed"));
  EXPECT_EQ(Moment(), (std::array<double, 5>{95, 3, 8, 10, 30}));
  EXPECT_TRUE(ChartShows("陽曆 95 /3/8 10:30 占"));
}

TEST_F(TypedInputTest, OldnameLoadsTheFileNamedExactlyOrRefuses) {
  Start();
  Click("Option3");
  // Files under some of the odd names, each with its own year.
  const std::vector<std::pair<QString, double>> files = {
      {QString::fromUtf8("１２"), 81}, {QStringLiteral("-3.5"), 82}, {QStringLiteral("+7"), 83},
      {QStringLiteral("1e3"), 84},     {QStringLiteral("13"), 85},   {QStringLiteral("case"), 86}};
  // Each file has its own year, so the year loaded tells which file was read. The cast to int
  // matters, as std::to_string on a double would write 81.000000.
  for (const auto& [name, year] : files) {
    WriteRecord(name.toStdString(),
                " " + std::to_string(int(year)) + ", 3, 8, 10, 30,2,1,1,1,1,1\r\n");
  }
  for (const Typed& typed : OddTexts(QStringLiteral("case"))) {
    std::optional<double> year;
    // The expected result is plain string equality with the files written above. "case" followed
    // by a blank matches none of them and must be refused, although "case" itself exists.
    for (const auto& [name, fileYear] : files) {
      if (name == typed.text) year = fileYear;
    }
    const std::array<double, 5> before = Moment();
    const int runsBefore = RunCount();
    dialogs->shown.clear();
    SetText("oldname", typed.text);
    Click("Command3");
    if (year) {
      EXPECT_TRUE(Errors().empty()) << typed.what;
      EXPECT_EQ(Moment()[0], *year) << typed.what;
      EXPECT_TRUE(LastRunSucceeded()) << typed.what;
    } else {
      ASSERT_EQ(Errors().size(), 1u) << typed.what;
      EXPECT_TRUE(Errors()[0].endsWith(QString::fromUtf8("目前的卦例沒有改變。")))
          << typed.what << ": " << Errors()[0].toStdString();
      EXPECT_LT(Errors()[0].size(), 200) << typed.what;  // a readable box, not the typed text
      EXPECT_EQ(Moment(), before) << typed.what;
      EXPECT_EQ(RunCount(), runsBefore) << typed.what;
    }
  }
  SetText("oldname", QStringLiteral("case"));
  Click("Command3");
  EXPECT_EQ(Moment()[0], 86);
  EXPECT_TRUE(ChartShows("陽曆 86 /3/8 10:30 占"));
}

TEST_F(TypedInputTest, NewnameSavesUnderTheNameExactlyOrRefuses) {
  // The texts that can't be a save name. The others must be kept unaltered, including "case" with
  // its trailing blank, which is saved under that name, blank included.
  const std::set<QString> refused = {QString(),
                                     QString(100000, QLatin1Char('9')),
                                     QString(100000, QChar(0x5366)),
                                     QString::fromUtf8("\x01\x02\x1b\x7f"),
                                     QString::fromUtf8("\t1\n2"),
                                     QStringLiteral("case\n")};
  // The same valid moment each time, so only the name can cause a refusal.
  const std::array<QString, 5> moment = {QStringLiteral("95 (2006)"), QStringLiteral("3"),
                                         QStringLiteral("8"), QStringLiteral("10"),
                                         QStringLiteral("30")};
  Start();
  for (const Typed& typed : OddTexts(QStringLiteral("case"))) {
    const std::set<fs::path> before = FolderContents();
    // A copy, because a later commit may change the record's own name.
    const std::string saveNameBefore = form->Record().SaveName;
    const int runsBefore = RunCount();
    dialogs->shown.clear();
    CommitMoment(moment, typed.text);
    if (refused.count(typed.text) == 0) {
      EXPECT_TRUE(Errors().empty()) << typed.what;
      EXPECT_EQ(QString::fromStdString(form->Record().SaveName), typed.text) << typed.what;
      // No line is set in this test, so all six are saved as 1.
      EXPECT_EQ(ReadWholeFile(RecordPath(typed.text.toStdString())),
                " 95, 3, 8, 10, 30,1,1,1,1,1,1\r\n")
          << typed.what;
      EXPECT_TRUE(LastRunSucceeded()) << typed.what;
    } else {
      ASSERT_EQ(Errors().size(), 1u) << typed.what;
      EXPECT_LT(Errors()[0].size(), 200) << typed.what;
      EXPECT_EQ(form->Record().SaveName, saveNameBefore) << typed.what;
      // A refused name must leave no file behind, not even an empty one.
      EXPECT_EQ(FolderContents(), before) << typed.what;
      EXPECT_EQ(RunCount(), runsBefore) << typed.what;
    }
  }
  CommitMoment(moment, QString::fromUtf8("張三"));
  EXPECT_EQ(ReadWholeFile(RecordPath("張三")), " 95, 3, 8, 10, 30,1,1,1,1,1,1\r\n");
}

}  // namespace
}  // namespace quorvel::testing
