/*
 * Drives the main window through its named controls and checks the record, the saved files, the
 * message boxes and the drawn chart. The fixture starts the form with a fixed clock, a folder of
 * its own and recorded dialogs. Tests pick an entry mode with an option button, fill in lists and
 * fields, then press the commit button of that mode. A commit updates the record, saves it in the
 * modes that write a file, and starts a run. RunCount includes the run at start-up, so counts
 * begin at 1.
 */
#include <QApplication>
#include <QFontInfo>
#include <QGroupBox>
#include <QLabel>
#include <QRadioButton>
#include <algorithm>
#include <set>

#include "chart/chart_surface.h"
#include "window_test_support.h"

namespace quorvel::testing {
namespace {

using ::testing::ElementsAre;

// Compared as a whole, including the run of blanks before the name.
constexpr const char* MessageNow = "本卦系統內定檔名為:   NOW";
constexpr const char* MissingDayStem = "缺少空亡資料，請試輸入（日干）找出空亡的地支";

// Controls are grouped by the option that shows them; ExpectGroups checks all the groups together,
// so a control left over from another mode is found.
const std::vector<std::string> TypedTimeGroup = {"曆年", "曆月",     "曆日",   "曆時",
                                                 "曆分", "Command2", "Label8", "newname"};
const std::vector<std::string> FileGroup = {"Command3", "oldname", "Label7"};
const std::vector<std::string> TypedPillarGroup = {"Command4", "Label9", "古年干", "古年支",
                                                   "古月干",   "古月支", "古日干", "古日支",
                                                   "古時干",   "古時支"};
// Shown in every mode, which ExpectGroups confirms at each call.
const std::vector<std::string> AlwaysShown = {
    "Label10", "Frame1", "Option1", "Option2", "Option3", "Option4", "Option5", "Option6",
    "Option7", "Label1", "Label2",  "Label3",  "Label4",  "Label5",  "Label6",  "初爻",
    "二爻",    "三爻",   "四爻",    "五爻",    "六爻",    "Command1"};

class Form1Test : public WindowTest {
 protected:
  // Qt reports a widget as visible only when its parents are shown too, so this needs the window
  // on screen and not just created.
  bool Visible(const std::string& name) const { return Find(name.c_str())->isVisible(); }

  void ExpectGroups(bool typedTime, bool file, bool typedPillars) const {
    for (const auto& name : TypedTimeGroup) EXPECT_EQ(Visible(name), typedTime) << name;
    for (const auto& name : FileGroup) EXPECT_EQ(Visible(name), file) << name;
    for (const auto& name : TypedPillarGroup) EXPECT_EQ(Visible(name), typedPillars) << name;
    for (const auto& name : AlwaysShown) EXPECT_TRUE(Visible(name)) << name;
  }

  // Name messages and closing messages count here, errors below. Tests clear dialogs->shown to
  // begin a new count.
  std::vector<QString> Messages() const { return dialogs->Texts(ShownBox::Message); }
  std::vector<QString> Errors() const { return dialogs->Texts(ShownBox::Error); }
};

TEST_F(Form1Test, StartsInCurrentTimeModeWithTheFirstChart) {
  Start();
  const CastRecord& record = form->Record();
  // The moment below is the one the test clock gives until a test assigns another.
  EXPECT_EQ(record.CASEA, CurrentTime);
  EXPECT_EQ(record.SaveName, "NOW");
  EXPECT_EQ(record.Year.AsNumber(), 94);
  EXPECT_EQ(record.Month.AsNumber(), 1);
  EXPECT_EQ(record.Day.AsNumber(), 4);
  EXPECT_EQ(record.Hour.AsNumber(), 14);
  EXPECT_EQ(record.Minute.AsNumber(), 5);
  for (int line = 1; line <= 6; ++line) EXPECT_TRUE(record.Line(line).IsEmpty());
  EXPECT_TRUE(Find<QRadioButton>("Option1")->isChecked());
  ExpectGroups(false, false, false);

  // One run, right after start-up: 坤為地 on both sides, no message box.
  ASSERT_EQ(RunCount(), 1);
  EXPECT_TRUE(LastRunSucceeded());
  EXPECT_TRUE(dialogs->shown.empty());
  const std::vector<std::string> texts = ChartTexts();
  // With all six lines empty nothing moves, so both halves of the chart carry the same name and it
  // is counted twice.
  EXPECT_EQ(std::count(texts.begin(), texts.end(), "坤為地"), 2);
  EXPECT_TRUE(ChartShows("陽曆 94 /1/4 14:5 占"));
  // The start-up run draws but saves nothing; the NOW file appears with the first line commit.
  EXPECT_FALSE(std::filesystem::exists(RecordPath("NOW")));
}

TEST_F(Form1Test, ControlsStandAtTheirPlacesWithTheirTexts) {
  Start();
  EXPECT_EQ(form->windowTitle(), QString::fromUtf8("Quorvel  六爻卦程式"));
  // 15 twips a pixel at 96 dpi.
  ASSERT_EQ(form->logicalDpiX(), 96);
  EXPECT_EQ(form->size(), QSize(792, 546));
  EXPECT_EQ(Find("Command4")->geometry(), QRect(400, 472, 73, 25));
  EXPECT_EQ(Find("曆年")->geometry(), QRect(24, 504, 89, 21));
  EXPECT_EQ(Find("Label10")->geometry(), QRect(320, 8, 241, 17));
  // Geometry is relative to the parent, so the position of Option7 means nothing until its parent
  // is known to be the frame.
  EXPECT_EQ(Find("Option7")->parentWidget(), Find("Frame1"));
  EXPECT_EQ(Find("Option7")->geometry(), QRect(496, 8, 81, 25));
  EXPECT_EQ(Find<QGroupBox>("Frame1")->title(), QString::fromUtf8("時間輸入方式"));
  EXPECT_EQ(Find<QAbstractButton>("Option6")->text(), QString::fromUtf8("列 印"));
  EXPECT_EQ(Find<QAbstractButton>("Command2")->text(), QString::fromUtf8("按鈕啟動"));

  EXPECT_EQ(Find<QComboBox>("初爻")->currentText(), QString::fromUtf8("─ 少陽"));
  EXPECT_EQ(Find<QComboBox>("六爻")->count(), 4);
  EXPECT_EQ(Find<QComboBox>("曆年")->currentText(), QString::fromUtf8("民國/西元"));
  EXPECT_EQ(Find<QComboBox>("曆年")->count(), 48);
  // Items count from 0. The text 民國/西元 shown at the start stands in the edit field before any year
  // is chosen.
  EXPECT_EQ(Find<QComboBox>("曆年")->itemText(27), QString::fromUtf8("100 (2011)"));
  EXPECT_EQ(Find<QComboBox>("曆分")->currentText(), QString::fromUtf8("分"));
  EXPECT_EQ(Find<QComboBox>("曆分")->itemText(59), QString::fromUtf8("59"));
  // This list starts with a branch already chosen while the year stem starts empty, which is why a
  // pillar commit without further input stores 1 for one and 0 for the other.
  EXPECT_EQ(Find<QComboBox>("古月支")->currentText(), QString::fromUtf8("子"));
  EXPECT_EQ(Find<QComboBox>("古年干")->currentText(), QString());
  EXPECT_EQ(Find<QComboBox>("古年干")->count(), 10);

  // The Ming and Kai faces stand in for the named ones.
  EXPECT_EQ(QFontInfo(Find("初爻")->font()).family(), QString::fromUtf8("AR PL UMing TW"));
  // QFont holds the family asked for; QFontInfo tells which one is really used after substitution,
  // so the family is checked through it.
  const QFont title = Find("Label10")->font();
  EXPECT_EQ(QFontInfo(title).family(), QString::fromUtf8("AR PL UKai TW"));
  EXPECT_TRUE(title.bold() && title.italic());
  EXPECT_EQ(Find("Label10")->palette().color(QPalette::WindowText), QColor(192, 0, 0));
}

// Goes through the options in an order that returns to the first, so each group is seen both
// appearing and going away again.
TEST_F(Form1Test, EachOptionShowsOnlyItsOwnEntryGroupAndDrawsNothing) {
  Start();
  Click("Option2");
  ExpectGroups(true, false, false);
  EXPECT_EQ(form->Record().CASEA, TypedTime);
  Click("Option3");
  ExpectGroups(false, true, false);
  EXPECT_EQ(form->Record().CASEA, RecordFile);
  Click("Option4");
  ExpectGroups(false, false, true);
  EXPECT_EQ(form->Record().CASEA, TypedPillars);
  Click("Option1");
  ExpectGroups(false, false, false);
  EXPECT_EQ(form->Record().CASEA, CurrentTime);
  // Still the start-up run: changing the mode sets CASEA and the visible controls, and drawing
  // waits for a commit.
  EXPECT_EQ(RunCount(), 1);
  EXPECT_TRUE(dialogs->shown.empty());
}

TEST_F(Form1Test, CurrentTimeOptionReadsTheClockAgainAndResetsTheSaveName) {
  Start();
  Click("Option2");
  SetText("曆年", "95 (2006)");
  SetText("曆月", "3");
  SetText("曆日", "8");
  SetText("newname", "case");
  Click("Command2");
  // These assertions make sure the commit changed the name and the year, since the reset below
  // would prove nothing otherwise.
  ASSERT_EQ(form->Record().SaveName, "case");
  ASSERT_EQ(form->Record().Year.AsNumber(), 95);
  // Set after the commit, so the new values can only come from a fresh reading when Option1 is
  // clicked.
  clock = {100, 12, 31, 23, 59};
  Click("Option1");
  EXPECT_EQ(form->Record().Year.AsNumber(), 100);
  EXPECT_EQ(form->Record().Month.AsNumber(), 12);
  EXPECT_EQ(form->Record().Minute.AsNumber(), 59);
  EXPECT_EQ(form->Record().SaveName, "NOW");
  EXPECT_EQ(form->Record().CASEA, CurrentTime);
}

TEST_F(Form1Test, LineCommitInCurrentTimeModeSavesNowShowsTheNameThenDraws) {
  Start();
  // Lines run from the lowest up and are stored as codes: 少陽 is 1, 老陽 2, 少陰 3 and 老陰 4. These six
  // give 1,3,2,4,1,3.
  SetLines({"─ 少陽", "-- 少陰", "Ｏ 老陽", "Ｘ 老陰", "─ 少陽", "-- 少陰"});
  std::string fileWhileMessageOpen;
  // Stays -1 if no box opens, so the check below cannot pass by accident.
  int runsWhileMessageOpen = -1;
  // Called while the box is open, which is the one moment when the order of saving, message and
  // drawing can be seen.
  dialogs->whileOpen = [&] {
    fileWhileMessageOpen = ReadWholeFile(RecordPath("NOW"));
    runsWhileMessageOpen = RunCount();
  };
  Click("Command1");
  EXPECT_THAT(Messages(), ElementsAre(QString::fromUtf8(MessageNow)));
  // Saved before the box, drawn after it.
  EXPECT_EQ(fileWhileMessageOpen, " 94, 1, 4, 14, 5,1,3,2,4,1,3\r\n");
  // Only the start-up run has happened by then.
  EXPECT_EQ(runsWhileMessageOpen, 1);
  EXPECT_EQ(RunCount(), 2);
  EXPECT_TRUE(ChartShows("水火既濟"));

  // The name message comes with every commit in this mode, not just the first.
  Click("Command1");
  EXPECT_EQ(Messages().size(), 2u);
  EXPECT_EQ(RunCount(), 3);
}

TEST_F(Form1Test, ALineTextThatIsNoItemLeavesThatLineAsItWas) {
  Start();
  // Gives all six lines the code 2, so a line left alone can be told from one set anew.
  SetLines({"Ｏ 老陽", "Ｏ 老陽", "Ｏ 老陽", "Ｏ 老陽", "Ｏ 老陽", "Ｏ 老陽"});
  Click("Command1");
  // The bare 1, the 老陽 text without its blank and the empty text match no item and keep 2. The
  // other three become 1, 3 and 4, which gives 2,1,2,3,2,4.
  SetLines({"1", "─ 少陽", "Ｏ老陽", "-- 少陰", "", "Ｘ 老陰"});
  Click("Command1");
  EXPECT_EQ(ReadWholeFile(RecordPath("NOW")), " 94, 1, 4, 14, 5,2,1,2,3,2,4\r\n");
}

TEST_F(Form1Test, LineCommitInTypedPillarModeWritesNoFile) {
  Start();
  Click("Option4");
  Click("Command1");
  EXPECT_FALSE(std::filesystem::exists(RecordPath("NOW")));
  // No day stem chosen: the closing message of the run, and no other box.
  EXPECT_THAT(Messages(), ElementsAre(QString::fromUtf8(MissingDayStem)));
  EXPECT_EQ(RunCount(), 2);
  // Typed pillars carry no solar date, so the date line of the start-up chart must be gone.
  EXPECT_FALSE(ChartShows("陽曆 94 /1/4 14:5 占"));
}

TEST_F(Form1Test, LineCommitInFileModeSavesUnderTheCurrentName) {
  Start();
  Click("Option3");
  Click("Command1");
  // Choosing the file option leaves SaveName at NOW, and the untouched lists give code 1 for all
  // six lines. Here the save happens without the name message.
  EXPECT_EQ(ReadWholeFile(RecordPath("NOW")), " 94, 1, 4, 14, 5,1,1,1,1,1,1\r\n");
  EXPECT_TRUE(Messages().empty());
  EXPECT_EQ(RunCount(), 2);
}

TEST_F(Form1Test, TypedPillarsMatchTheirItemsExactly) {
  Start();
  Click("Option4");
  SetText("古年干", "乙");
  SetText("古年支", "丑");
  SetText("古日干", "甲");
  SetText("古時支", "亥");
  Click("Command4");
  const CastRecord& record = form->Record();
  // Pillar values are places in the list counted from 1, with 0 for none: 乙 is the second stem, 丑
  // the second branch and 亥 the twelfth.
  EXPECT_EQ(record.古Y1, 2);
  EXPECT_EQ(record.古Y2, 2);
  EXPECT_EQ(record.古M1, 0);  // left empty
  EXPECT_EQ(record.古M2, 1);  // "子" as it started
  EXPECT_EQ(record.古D1, 1);
  EXPECT_EQ(record.古D2, 1);
  EXPECT_EQ(record.古H2, 12);
  EXPECT_TRUE(Messages().empty());  // a day stem was chosen
  EXPECT_FALSE(std::filesystem::exists(RecordPath("NOW")));

  // None of the three texts is an item: one has a trailing blank, one is a branch in a stem list
  // and one is the number of an item instead of its text. The values of the first commit stay.
  SetText("古年干", "丙 ");
  SetText("古日干", "子");
  SetText("古時支", "12");
  Click("Command4");
  EXPECT_EQ(record.古Y1, 2);
  EXPECT_EQ(record.古D1, 1);
  EXPECT_EQ(record.古H2, 12);
  // The start-up run and two commits: texts that match nothing do not stop the run.
  EXPECT_EQ(RunCount(), 3);
  EXPECT_TRUE(ChartShows("乙"));
}

TEST_F(Form1Test, TypedTimeCommitSavesUnderTheNewNameWithoutTheBox) {
  Start();
  Click("Option2");
  SetText("曆年", "94 (2005)");
  SetText("曆月", "10");
  SetText("曆日", "5");
  SetText("曆時", "時");  // untouched: hour 0
  SetText("曆分", "30");
  SetText("newname", QString::fromUtf8("張三"));
  // Six 老陽 lines give the code 2 six times in the file and 乾為天 in the chart.
  SetLines({"Ｏ 老陽", "Ｏ 老陽", "Ｏ 老陽", "Ｏ 老陽", "Ｏ 老陽", "Ｏ 老陽"});
  Click("Command2");
  EXPECT_TRUE(dialogs->shown.empty());
  EXPECT_EQ(form->Record().SaveName, "張三");
  EXPECT_EQ(ReadWholeFile(RecordPath("張三")), " 94, 10, 5, 0, 30,2,2,2,2,2,2\r\n");
  EXPECT_FALSE(std::filesystem::exists(RecordPath("NOW")));
  // A successful commit hides the entry group again; a refused one leaves it open, as the test of
  // impossible dates shows.
  ExpectGroups(false, false, false);
  EXPECT_EQ(RunCount(), 2);
  EXPECT_TRUE(ChartShows("陽曆 94 /10/5 0:30 占"));
  EXPECT_TRUE(ChartShows("乾為天"));
}

TEST_F(Form1Test, TypedYearIsReadBeforeTheParenthesis) {
  struct Case {
    const char* text;
    double year;
  };
  for (const Case& c : {Case{"100 (2011)", 100}, Case{"94", 94}, Case{"1", 1}}) {
    // Starts over for every case, so the year cannot be left from the case before.
    Start();
    Click("Option2");
    SetText("曆年", QString::fromUtf8(c.text));
    SetText("曆月", "1");
    SetText("曆日", "1");
    SetText("newname", "y");
    Click("Command2");
    EXPECT_EQ(form->Record().Year.AsNumber(), c.year) << c.text;
  }
}

// Covers three kinds of refusal: numbers outside the calendar or the data, headings left
// untouched, and values that are not whole. Year 94 is 2005, no leap year, so 29 February is
// refused there.
TEST_F(Form1Test, ADateThatNeverWasIsRefusedBeforeAnythingIsStored) {
  struct Case {
    const char *year, *month, *day, *hour, *minute;
  };
  const Case cases[] = {
      {"94 (2005)", "13", "1", "0", "0"}, {"94 (2005)", "2", "30", "0", "0"},
      {"94 (2005)", "2", "29", "0", "0"}, {"94 (2005)", "1", "4", "24", "0"},
      {"94 (2005)", "1", "4", "0", "60"}, {"民國/西元", "1", "4", "0", "0"},
      {"121", "1", "4", "0", "0"},        {"94 (2005)", "月", "4", "0", "0"},
      {"94 (2005)", "1", "日", "0", "0"}, {"94 (2005)", "1", "4.5", "0", "0"},
      {"-3", "1", "4", "0", "0"},
  };
  Start();
  Click("Option2");
  // A name that would be accepted, so the date is the only reason for a refusal.
  SetText("newname", "typed");
  for (const Case& c : cases) {
    dialogs->shown.clear();
    SetText("曆年", QString::fromUtf8(c.year));
    SetText("曆月", QString::fromUtf8(c.month));
    SetText("曆日", QString::fromUtf8(c.day));
    SetText("曆時", QString::fromUtf8(c.hour));
    SetText("曆分", QString::fromUtf8(c.minute));
    Click("Command2");
    const std::string what =
        std::string(c.year) + " " + c.month + " " + c.day + " " + c.hour + ":" + c.minute;
    // Stops the test when there is no error, because the next line reads the first one.
    ASSERT_EQ(Errors().size(), 1u) << what;
    EXPECT_TRUE(Errors()[0].startsWith(QString::fromUtf8("無法採用輸入的時間："))) << what;
    EXPECT_EQ(form->Record().Year.AsNumber(), 94) << what;
    EXPECT_EQ(form->Record().Day.AsNumber(), 4) << what;
    // The name was typed before the commit, so NOW shows that the date is checked before the name
    // is stored.
    EXPECT_EQ(form->Record().SaveName, "NOW") << what;
    EXPECT_TRUE(Visible("曆年")) << what;
  }
  // None of the refused commits may leave a file or start a run.
  EXPECT_FALSE(std::filesystem::exists(RecordPath("typed")));
  EXPECT_EQ(RunCount(), 1);

  // 29 February of a leap year is a real date.
  SetText("曆年", QString::fromUtf8("93 (2004)"));
  SetText("曆月", "2");
  SetText("曆日", "29");
  SetText("曆時", "23");
  SetText("曆分", "59");
  // Clears the refusal of the last case, so the empty list below speaks for this commit alone.
  dialogs->shown.clear();
  Click("Command2");
  EXPECT_TRUE(dialogs->shown.empty());
  EXPECT_EQ(ReadWholeFile(RecordPath("typed")), " 93, 2, 29, 23, 59,1,1,1,1,1,1\r\n");
}

TEST_F(Form1Test, UnsafeSaveNamesAreRefusedAndNothingIsWritten) {
  Start();
  Click("Option2");
  // The date is valid, so each refusal below comes from the name.
  SetText("曆年", "94 (2005)");
  SetText("曆月", "1");
  SetText("曆日", "4");
  // Comparing the whole listing before and after finds a stray file under any name, not only under
  // those tried.
  const std::set<std::filesystem::path> before{std::filesystem::directory_iterator(folder),
                                               std::filesystem::directory_iterator()};
  for (const char* name : {"", "../escaped", "sub/name", "back\\slash", "..", ".", "tab\tname",
                           "SEG.DAT", "quorvel"}) {
    dialogs->shown.clear();
    SetText("newname", QString::fromUtf8(name));
    Click("Command2");
    ASSERT_EQ(Errors().size(), 1u) << name;
    EXPECT_EQ(form->Record().SaveName, "NOW") << name;
  }
  const std::set<std::filesystem::path> after{std::filesystem::directory_iterator(folder),
                                              std::filesystem::directory_iterator()};
  EXPECT_EQ(before, after);
  // The name ../escaped would land one level up, where the two listings do not look.
  EXPECT_FALSE(std::filesystem::exists(folder.parent_path() / "escaped"));
  EXPECT_EQ(RunCount(), 1);
}

// The second line of "twolines" holds other values throughout, so reading past the first line end
// would change the moment or the lines.
TEST_F(Form1Test, LoadsARecordWithOrWithoutBlanksAndOnlyItsFirstLine) {
  struct Case {
    const char* name;
    const char* contents;
  };
  const Case cases[] = {
      {"plain", " 94, 1, 4, 14, 5,1,3,2,4,1,3\r\n"},
      {"blanks", " 94, 1, 4, 14, 5, 1, 3, 2, 4, 1, 3\r\n"},
      {"twolines", " 94, 1, 4, 14, 5,1,3,2,4,1,3\r\n 99, 9, 9, 9, 9,4,4,4,4,4,4\r\n"},
      {"unixline", "94,1,4,14,5,1,3,2,4,1,3\n"},
  };
  Start();
  Click("Option3");
  for (const Case& c : cases) {
    {
      // Binary mode writes the line ends as given, and the enclosing block closes the file before
      // the form reads it.
      std::ofstream out(RecordPath(c.name), std::ios::binary);
      out << c.contents;
    }
    SetText("oldname", c.name);
    // Taken inside the loop because every successful load adds a run of its own.
    const int runsBefore = RunCount();
    Click("Command3");
    EXPECT_TRUE(Errors().empty()) << c.name;
    const CastRecord& record = form->Record();
    EXPECT_EQ(record.Year.AsNumber(), 94) << c.name;
    EXPECT_EQ(record.Hour.AsNumber(), 14) << c.name;
    EXPECT_EQ(record.Minute.AsNumber(), 5) << c.name;
    const char* codes[] = {"1", "3", "2", "4", "1", "3"};
    // Stops at 5 because the last field is stored differently: the first five codes are numbers,
    // the sixth a text, checked separately below.
    for (int line = 1; line <= 5; ++line) {
      EXPECT_TRUE(record.Line(line).IsNumber()) << c.name << line;
      EXPECT_TRUE(record.Line(line).Equals(codes[line - 1])) << c.name << line;
    }
    EXPECT_TRUE(record.f六爻.IsText()) << c.name;
    EXPECT_EQ(record.f六爻.AsText(), "3") << c.name;
    EXPECT_EQ(record.CASEA, RecordFile);
    // Loading does not take over the name of the file, so a later commit saves under NOW and
    // leaves the loaded file alone.
    EXPECT_EQ(record.SaveName, "NOW");
    EXPECT_EQ(RunCount(), runsBefore + 1) << c.name;
    EXPECT_TRUE(ChartShows("水火既濟")) << c.name;
  }
  // The lists still show their own lines, and the next commit saves those.
  EXPECT_EQ(Find<QComboBox>("初爻")->currentText(), QString::fromUtf8("─ 少陽"));
  Click("Command1");
  EXPECT_EQ(ReadWholeFile(RecordPath("NOW")), " 94, 1, 4, 14, 5,1,1,1,1,1,1\r\n");
}

TEST_F(Form1Test, ARecordThatCannotBeLoadedChangesNothing) {
  Start();
  Click("Option3");
  {
    std::ofstream out(RecordPath("short"), std::ios::binary);
    // Ten fields, one too few. Its year 99 and line code 2 would show in the record if the load
    // stored values before counting them.
    out << " 99, 2, 3, 4, 5,2,2,2,2,2\r\n";
  }
  // Something of that name exists but cannot be read as a file, which is a different failure from
  // "missing".
  std::filesystem::create_directory(RecordPath("folder"));
  struct Case {
    const char* name;
    const char* saysWhy;
  };
  for (const Case& c : {Case{"short", "short"}, Case{"missing", "missing"},
                        Case{"folder", "folder"}, Case{"../NOW", "/"}, Case{"", "檔名"}}) {
    dialogs->shown.clear();
    SetText("oldname", c.name);
    Click("Command3");
    ASSERT_EQ(Errors().size(), 1u) << c.name;
    // The message must contain the name that was typed; with an empty name there is none to quote,
    // so it has to speak of the file name itself.
    EXPECT_TRUE(Errors()[0].contains(QString::fromUtf8(c.saysWhy))) << Errors()[0].toStdString();
    EXPECT_EQ(form->Record().Year.AsNumber(), 94) << c.name;
    // The start-up record has empty lines, so a value here would mean a half-finished load.
    EXPECT_TRUE(form->Record().f初爻.IsEmpty()) << c.name;
  }
  EXPECT_EQ(RunCount(), 1);
}

TEST_F(Form1Test, MissingDayStemMessageOnlyWhileTheTypedPillarOptionIsSelected) {
  Start();
  Click("Option4");
  // Commits without choosing a day stem, which is what brings up the closing message.
  Click("Command4");
  EXPECT_THAT(Messages(), ElementsAre(QString::fromUtf8(MissingDayStem)));

  // Printing selects Option6: the same runs show no message, although the
  // mode is still the typed pillars.
  dialogs->pdfAnswer.clear();
  Click("Option6");
  EXPECT_TRUE(Find<QRadioButton>("Option6")->isChecked());
  EXPECT_EQ(form->Record().CASEA, TypedPillars);
  // Drops whatever printing showed, so the check covers the two commits alone.
  dialogs->shown.clear();
  Click("Command4");
  Click("Command1");
  EXPECT_TRUE(Messages().empty());
  // The mode still decides about saving: with CASEA at typed pillars the line commit writes no
  // file even while Option6 is selected.
  EXPECT_FALSE(std::filesystem::exists(RecordPath("NOW")));
}

TEST_F(Form1Test, AfterPrintingEveryControlIsShownAndNoNameMessageAppears) {
  Start();
  Click("Option6");
  // Printing leaves all three groups on screen at once, a state none of the entry options
  // produces.
  ExpectGroups(true, true, true);
  EXPECT_EQ(form->Record().CASEA, CurrentTime);
  dialogs->shown.clear();
  Click("Command1");
  EXPECT_TRUE(Messages().empty());
  // The commit still saves, since CASEA is unchanged; the message depends on the selected option,
  // and that is now Option6.
  EXPECT_TRUE(std::filesystem::exists(RecordPath("NOW")));
  Click("Option3");
  ExpectGroups(false, true, false);
}

TEST_F(Form1Test, AMessageBoxClosingOverTheWindowStartsNoRun) {
  Start();
  // What the toolkit sends when a box over the window closes.
  dialogs->whileOpen = [this] {
    // sendEvent delivers at once and does not take ownership, so the events can live on the stack.
    QEvent deactivate(QEvent::WindowDeactivate);
    QApplication::sendEvent(form.get(), &deactivate);
    QEvent activate(QEvent::WindowActivate);
    QApplication::sendEvent(form.get(), &activate);
  };
  Click("Command1");  // the name message
  EXPECT_EQ(Messages().size(), 1u);
  // Start-up and the commit. Were window activation enough to start a run, the box closing would
  // add a third.
  EXPECT_EQ(RunCount(), 2);
  Click("Option4");
  Click("Command4");  // the missing-day-stem message
  EXPECT_EQ(Messages().size(), 2u);
  EXPECT_EQ(RunCount(), 3);
}

// The signals are emitted by hand, so the test does not depend on the desktop really changing
// focus. A run follows a return to the active state after an inactive one, unless a box is open.
TEST_F(Form1Test, ComingBackFromAnotherApplicationRunsOnceButNotUnderABox) {
  Start();
  emit qApp->applicationStateChanged(Qt::ApplicationActive);
  EXPECT_EQ(RunCount(), 1);  // the first activation: already drawn
  emit qApp->applicationStateChanged(Qt::ApplicationInactive);
  emit qApp->applicationStateChanged(Qt::ApplicationActive);
  EXPECT_EQ(RunCount(), 2);

  // Leaving and coming back while the name message is open draws nothing
  // until the commit's own run.
  dialogs->whileOpen = [] {
    emit qApp->applicationStateChanged(Qt::ApplicationInactive);
    emit qApp->applicationStateChanged(Qt::ApplicationActive);
  };
  Click("Command1");
  // One more than before: the return under the box is not made up for once the box has closed.
  EXPECT_EQ(RunCount(), 3);
}

TEST_F(Form1Test, CoinTossCastsAgainAtEveryClickAndTouchesOnlyTheLines) {
  Start();
  Click("Option2");
  SetText("newname", "keep");
  // Each coin is 1 for an odd whole part of r × 10 + 1: r 0.0 gives 1, r 0.1 gives 0.
  draws = {0.0, 0.0, 0.0, 0.0, 0.0, 0.15, 0.0, 0.1, 0.1,
           0.1, 0.1, 0.1, 0.0, 0.0, 0.0,  0.0, 0.0, 0.0};
  // Uses 18 draws, three coins for each line from the lowest up. Three ones give code 2, two give
  // 1, one gives 3 and none gives 4. The second line has r = 0.0, 0.0, 0.15: 0.15 × 10 + 1 = 2.5
  // has the even whole part 2, so the coins are 1, 1, 0 and the code is 1.
  Click("Option7");
  // A reference to the form's own record, so the checks after the second toss read the new values.
  const CastRecord& record = form->Record();
  const char* first[] = {"2", "1", "3", "4", "2", "2"};
  for (int line = 1; line <= 6; ++line) {
    EXPECT_TRUE(record.Line(line).IsText());
    EXPECT_EQ(record.Line(line).AsText(), first[line - 1]) << line;
  }
  // The toss acts like a button: the selection goes back to the option that was active, which lets
  // the next click cast again.
  EXPECT_FALSE(Find<QRadioButton>("Option7")->isChecked());
  EXPECT_TRUE(Find<QRadioButton>("Option2")->isChecked());
  EXPECT_EQ(RunCount(), 2);

  draws = {0.1, 0.1, 0.1, 0.1, 0.1, 0.1, 0.1, 0.1, 0.1,
           0.1, 0.1, 0.1, 0.1, 0.1, 0.1, 0.1, 0.1, 0.1};
  Click("Option7");
  // All coins are 0 now, so every line is 4 and moves, and the chart shows 坤為地 turning into 乾為天.
  for (int line = 1; line <= 6; ++line) EXPECT_EQ(record.Line(line).AsText(), "4") << line;
  EXPECT_EQ(RunCount(), 3);
  EXPECT_TRUE(ChartShows("坤為地") && ChartShows("乾為天"));

  EXPECT_EQ(record.CASEA, TypedTime);
  EXPECT_EQ(record.SaveName, "NOW");
  // The lists keep their own texts; a later line commit would store those and not the tossed
  // lines.
  EXPECT_EQ(Find<QComboBox>("初爻")->currentText(), QString::fromUtf8("─ 少陽"));
  EXPECT_FALSE(std::filesystem::exists(RecordPath("NOW")));
  EXPECT_FALSE(std::filesystem::exists(RecordPath("keep")));
  EXPECT_TRUE(dialogs->shown.empty());
}

TEST_F(Form1Test, AFailingRunKeepsThePreviousChartAndTheWindowGoesOn) {
  Start();
  SetLines({"Ｏ 老陽", "Ｏ 老陽", "Ｏ 老陽", "Ｏ 老陽", "Ｏ 老陽", "Ｏ 老陽"});
  // In file mode the line commit shows no name message, so the box counted below can only be the
  // error.
  Click("Option3");
  Click("Command1");
  ASSERT_TRUE(ChartShows("乾為天"));
  // A copy, since the surface inside the form may change with the next run.
  const std::vector<Placement> before = form->Chart().Placements();

  std::filesystem::remove(folder / "SEG.DAT");
  // Lines opposite to the first chart, so an unchanged chart really means that nothing new was
  // drawn.
  SetLines({"Ｘ 老陰", "Ｘ 老陰", "Ｘ 老陰", "Ｘ 老陰", "Ｘ 老陰", "Ｘ 老陰"});
  Click("Command1");
  ASSERT_EQ(Errors().size(), 1u);
  EXPECT_TRUE(Errors()[0].contains("SEG.DAT")) << Errors()[0].toStdString();
  EXPECT_FALSE(LastRunSucceeded());
  EXPECT_EQ(form->Chart().Placements(), before);

  // The typed pillars need no data file: the window still draws.
  Click("Option4");
  // With a day stem chosen the closing message about the missing one does not apply.
  SetText("古日干", "甲");
  Click("Command4");
  EXPECT_TRUE(LastRunSucceeded());
  // The lists still hold the six 老陰 lines, so the new chart shows 坤為地 although the earlier commit
  // failed to draw.
  EXPECT_TRUE(ChartShows("坤為地"));
}

TEST_F(Form1Test, EndProgramQuitsAtOnce) {
  Start();
  Click("Option5");
  // One click asks to quit exactly once, with no box to confirm it.
  EXPECT_EQ(quitCalls, 1);
  EXPECT_TRUE(dialogs->shown.empty());
}

}  // namespace
}  // namespace quorvel::testing
