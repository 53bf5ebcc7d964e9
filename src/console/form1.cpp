/*
 * Builds a fixed-size window with a chart behind its input controls, and turns clicks into changes
 * of one shared record that is then drawn. BuildControls fills numbered control arrays from the
 * tables, ConnectActions ties them to handlers, and StartUp has to follow construction to show the
 * window and release the first run. Choosing an input case shows its entry controls; the commit
 * handlers store the input in record_ and go on to RunChart unless checking, reading or saving
 * fails. HandlerScope counts the handlers under way, so that a return from another application
 * redraws only when none is running.
 */
#include "console/form1.h"

#include <QApplication>
#include <QComboBox>
#include <QEvent>
#include <QFileDialog>
#include <QGroupBox>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPainter>
#include <QPrinter>
#include <QPrinterInfo>
#include <QPushButton>
#include <QRadioButton>
#include <algorithm>
#include <exception>

#include "chart/chart_widget.h"
#include "console/chart_run.h"
#include "console/form_texts.h"
#include "console/record_file.h"
#include "error.h"
#include "tables/symbol_tables.h"

namespace quorvel {

namespace {

// Positions and sizes in twips: left, top, width, height.
struct Twips {
  // A twip is 1/1440 inch. For a control, left and top count from its parent: Option7 at top 120
  // inside Frame1, itself at 5640, lands at 5760, level with the other options.
  int left, top, width, height;
};

// The client area: the lowest controls end at 7875 twips.
constexpr Twips FormArea = {60, 285, 11880, 8190};

enum class Face { Ming, NewMing, Kai };

struct FontChoice {
  Face face;
  double points;
};

constexpr FontChoice Ming9 = {Face::Ming, 9};
constexpr FontChoice Ming975 = {Face::Ming, 9.75};
// Set on the window and inherited by controls that get no font of their own, such as the pillar
// lists and the oldname field.
constexpr FontChoice WindowFont = {Face::Ming, 11.25};

constexpr std::string_view Caption = "Quorvel  六爻卦程式";
constexpr std::string_view DefaultSaveName = "NOW";
// The name in this text has to agree with DefaultSaveName, which SelectCurrentTime stores in the
// record.
constexpr std::string_view SaveNameMessage = "本卦系統內定檔名為:   NOW";
constexpr std::string_view CommitButtonCaption = "按鈕啟動";

// The position in the table is the line number less one: entry 0 becomes lineLists_[1], which
// CommitLines stores as Line(1). Reordering the entries would move choices to other lines of the
// record.
struct LineListControl {
  std::string_view labelName, labelCaption, listName;
  int labelLeft, listLeft;
};
constexpr std::array<LineListControl, 6> LineListControls = {{
    {"Label1", "初爻", "初爻", 360, 720},
    {"Label2", "二爻", "二爻", 1920, 2280},
    {"Label3", "三爻", "三爻", 3480, 3840},
    {"Label4", "四爻", "四爻", 5040, 5400},
    {"Label5", "五爻", "五爻", 6600, 6960},
    {"Label6", "六爻", "六爻", 8160, 8520},
}};
constexpr int LineRowTop = 6360;

struct OptionControl {
  std::string_view name, caption;
  Twips place;
};
// Option1 … Option6 lie on the window; Option7 inside Frame1.
constexpr std::array<OptionControl, 7> OptionControls = {{
    {"Option1", "當前時間", {1320, 5760, 1215, 375}},
    {"Option2", "自行輸入時間", {2760, 5760, 1575, 375}},
    {"Option3", "檔案輸入", {4560, 5760, 1215, 375}},
    {"Option4", "干支輸入", {6000, 5760, 1215, 375}},
    {"Option5", "結束本系統", {10440, 5760, 1455, 375}},
    {"Option6", "列 印", {9360, 5760, 975, 375}},
    {"Option7", "電腦取卦", {7440, 120, 1215, 375}},
}};

// The order year, month, day, hour, each stem before branch, is shared with the indices array in
// CommitTypedPillars. isBranch picks the items of the list here and the matching lookup there, so
// both must stay in step.
struct PillarListControl {
  std::string_view name;
  int left;
  bool isBranch;
  bool startsWithFirstItem;  // shows "子" until changed
};
constexpr std::array<PillarListControl, 8> PillarListControls = {{
    {"古年干", 360, false, false},
    {"古年支", 960, true, false},
    {"古月干", 1800, false, false},
    {"古月支", 2400, true, true},
    {"古日干", 3240, false, false},
    {"古日支", 3840, true, true},
    {"古時干", 4680, false, false},
    {"古時支", 5280, true, false},
}};

// CommitTypedTime reads the lists by position, year at 0 to minute at 4, so the order of the table
// is fixed. Both item bounds are inclusive: 0 to 23 gives 24 hours.
struct DateListControl {
  std::string_view name, initialText;
  int left, width, firstItem, lastItem;  // numeric items; the year list has its own
};
constexpr std::array<DateListControl, 5> DateListControls = {{
    {"曆年", "民國/西元", 360, 1335, 0, -1},
    {"曆月", "月", 1800, 735, 1, 12},
    {"曆日", "日", 2640, 735, 1, 31},
    {"曆時", "時", 3480, 735, 0, 23},
    {"曆分", "分", 4320, 735, 0, 59},
}};

QString Q(std::string_view text) {
  return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

std::string S(const QString& text) {
  return text.toStdString();
}

// Qt tries the families in the order given, so the second name serves systems that lack the first.
// A new Face needs its own case, or the font keeps the application's default family.
QFont FontOf(FontChoice choice) {
  QFont font;
  switch (choice.face) {
    case Face::Ming:
      font.setFamilies({QStringLiteral("細明體"), QStringLiteral("AR PL UMing TW")});
      break;
    case Face::NewMing:
      font.setFamilies({QStringLiteral("新細明體"), QStringLiteral("AR PL UMing TW")});
      break;
    case Face::Kai:
      font.setFamilies({QStringLiteral("標楷體"), QStringLiteral("AR PL UKai TW")});
      break;
  }
  font.setPointSizeF(choice.points);
  return font;
}

// A child widget normally lets its parent show through; without the auto-fill flag the Window
// colour would be set but not painted, and the chart would be visible behind a label.
void SetBackground(QWidget* widget, const QColor& colour) {
  QPalette palette = widget->palette();
  palette.setColor(QPalette::Window, colour);
  widget->setPalette(palette);
  widget->setAutoFillBackground(true);
}

// A drop-down list that takes typed text as it is: no completion, nothing
// added to the items, and its text shown from the start in the narrow box.
QComboBox* MakeEditableList(QWidget* parent) {
  auto* list = new QComboBox(parent);
  // Has to come first: the line edit exists only in an editable list, and making the list editable
  // also installs the default completer that is removed below.
  list->setEditable(true);
  list->setInsertPolicy(QComboBox::NoInsert);
  list->setCompleter(nullptr);
  QObject::connect(list, &QComboBox::currentTextChanged, list, [list] {
    // Cursor position 0 scrolls a long text back to its start. While the user is typing the cursor
    // is left alone, since moving it would put the next character in front.
    if (!list->lineEdit()->hasFocus()) list->lineEdit()->setCursorPosition(0);
  });
  return list;
}

// Keeps the activation trigger from starting a run while a handler, and the
// message box it may show, is still under way.
class HandlerScope {
 public:
  // Scopes nest: CommitTypedTime calls CommitLines, which calls RunChart, so the count reaches 3
  // and returns to 0 only when the outermost handler ends. A plain flag would be cleared by the
  // innermost one.
  explicit HandlerScope(int& running) : running_(running) { ++running_; }
  ~HandlerScope() { --running_; }
  HandlerScope(const HandlerScope&) = delete;
  HandlerScope& operator=(const HandlerScope&) = delete;

 private:
  int& running_;
};

}  // namespace

void MessageBoxDialogs::ShowMessage(QWidget* parent, const QString& text) {
  QMessageBox box(QMessageBox::NoIcon, QApplication::applicationName(), text, QMessageBox::Ok,
                  parent);
  box.exec();
}

void MessageBoxDialogs::ShowError(QWidget* parent, const QString& text) {
  QMessageBox box(QMessageBox::Warning, QApplication::applicationName(), text, QMessageBox::Ok,
                  parent);
  box.exec();
}

// Declining the box and cancelling the file dialog both give an empty string, so the caller has
// one case to test. Closing the box by its window button counts as declining.
QString MessageBoxDialogs::OfferPdfInstead(QWidget* parent, const QString& reason) {
  QMessageBox box(QMessageBox::Question, QApplication::applicationName(),
                  reason + QStringLiteral("\n\n要把這一頁另存成 PDF 檔嗎？"), QMessageBox::NoButton,
                  parent);
  QPushButton* save = box.addButton(QStringLiteral("另存 PDF…"), QMessageBox::AcceptRole);
  box.addButton(QStringLiteral("取消"), QMessageBox::RejectRole);
  box.exec();
  if (box.clickedButton() != save) return {};
  return QFileDialog::getSaveFileName(parent, QStringLiteral("另存 PDF 檔"),
                                      QStringLiteral("卦圖.pdf"), QStringLiteral("PDF 檔 (*.pdf)"));
}

// High resolution makes the page large in device pixels; PaintWindowOnto divides by the printer's
// resolution to keep its image at a reasonable size.
std::unique_ptr<QPrinter> DefaultSystemPrinter() {
  const QPrinterInfo info = QPrinterInfo::defaultPrinter();
  if (info.isNull()) return nullptr;
  return std::make_unique<QPrinter>(info, QPrinter::HighResolution);
}

// Needs a living QApplication, for the fonts, the widgets and the state signal. Controls must be
// built before they are connected, because the arrays hold null pointers until then.
Form1::Form1(Form1Services services, QWidget* parent)
    : QWidget(parent), services_(std::move(services)) {
  setObjectName(QStringLiteral("Form1"));
  setWindowTitle(Q(Caption));
  setFont(FontOf(WindowFont));
  SetBackground(this, Qt::white);
  BuildControls();
  ConnectActions();
  // Taken before the signal is connected, so that a window created in an already active
  // application can recognise the first departure and return.
  applicationWasActive_ = QGuiApplication::applicationState() == Qt::ApplicationActive;
  connect(qApp, &QGuiApplication::applicationStateChanged, this, &Form1::OnApplicationStateChanged);
}

// The controls are raw pointers without a delete here because each has the window or Frame1 as
// parent, and Qt destroys children with their parent.
Form1::~Form1() = default;

const ChartSurface& Form1::Chart() const {
  return chart_->Surface();
}

void Form1::BuildControls() {
  // At 96 dpi this is 1/15 pixel per twip: a height of 375 twips gives 25 pixels. The half added
  // below rounds to the nearest pixel, which works because none of the measures is negative.
  const double pixelsPerTwip = logicalDpiX() / 1440.0;
  auto px = [pixelsPerTwip](int twips) { return static_cast<int>(twips * pixelsPerTwip + 0.5); };
  auto place = [&](QWidget* widget, std::string_view name, Twips at) {
    widget->setObjectName(Q(name));
    widget->setGeometry(px(at.left), px(at.top), px(at.width), px(at.height));
  };
  setFixedSize(px(FormArea.width), px(FormArea.height));
  move(px(FormArea.left), px(FormArea.top));

  // Created first, so every control stays on top of the chart.
  chart_ = new ChartWidget(this);
  chart_->setObjectName(QStringLiteral("ChartSurface"));
  chart_->setGeometry(0, 0, width(), height());

  label10_ = new QLabel(QStringLiteral("Quorvel 六爻卦占卜程式"), this);
  place(label10_, "Label10", {4800, 120, 3615, 255});
  QFont titleFont = FontOf({Face::Kai, 14.25});
  titleFont.setBold(true);
  titleFont.setItalic(true);
  label10_->setFont(titleFont);
  SetBackground(label10_, Qt::white);
  {
    QPalette palette = label10_->palette();
    palette.setColor(QPalette::WindowText, QColor(192, 0, 0));
    label10_->setPalette(palette);
  }

  // Created before the options, because Option1 to Option6 are its siblings and lie over its area.
  // Created later, it would cover them and take their clicks.
  frame1_ = new QGroupBox(QStringLiteral("時間輸入方式"), this);
  place(frame1_, "Frame1", {0, 5640, 11895, 495});
  frame1_->setFont(FontOf(Ming9));
  // The caption sits on the top border, above the row of options, as on a
  // classic frame; the default style puts it over a box that would cut
  // through the options.
  frame1_->setStyleSheet(QStringLiteral(
      "QGroupBox#Frame1 { border: 1px solid #a0a0a0; margin-top: 6px; }"
      "QGroupBox#Frame1::title { subcontrol-origin: margin; subcontrol-position: top left;"
      " left: 6px; padding: 0 2px; background: white; }"));

  for (std::size_t i = 0; i < OptionControls.size(); ++i) {
    const OptionControl& control = OptionControls[i];
    // Radio buttons exclude one another among the children of one parent. With Frame1 as parent,
    // Option7 can be clicked without clearing the input case chosen among the first six.
    QWidget* container = i == 6 ? static_cast<QWidget*>(frame1_) : this;
    auto* option = new QRadioButton(Q(control.caption), container);
    place(option, control.name, control.place);
    option->setFont(FontOf(Ming9));
    // Slot 0 of the options, commands, labels and line lists stays null, so an index equals the
    // number in the control's name.
    options_[i + 1] = option;
  }
  // The coin toss is a group of its own and clears itself after each casting.
  options_[7]->setAutoExclusive(false);

  QStringList lineItems;
  for (std::string_view item : LineItems) lineItems << Q(item);
  for (std::size_t i = 0; i < LineListControls.size(); ++i) {
    const LineListControl& control = LineListControls[i];
    auto* label = new QLabel(Q(control.labelCaption), this);
    place(label, control.labelName, {control.labelLeft, LineRowTop, 375, 255});
    label->setFont(FontOf(Ming9));
    SetBackground(label, i == 0 ? QColor(Qt::white) : palette().color(QPalette::Base));
    labels_[i + 1] = label;

    QComboBox* list = MakeEditableList(this);
    place(list, control.listName, {control.listLeft, LineRowTop, 975, 300});
    list->setFont(FontOf(Ming9));
    list->addItems(lineItems);
    list->setCurrentIndex(0);
    lineLists_[i + 1] = list;
  }

  auto makeButton = [&](std::string_view name, Twips at, FontChoice font) {
    auto* button = new QPushButton(Q(CommitButtonCaption), this);
    place(button, name, at);
    button->setFont(FontOf(font));
    return button;
  };
  commands_[1] = makeButton("Command1", {9600, 6240, 975, 375}, Ming9);

  labels_[9] =
      new QLabel(QStringLiteral(" 年干  年支   月干  月支    日干  日支    時干  時支"), this);
  place(labels_[9], "Label9", {360, 6840, 5535, 255});
  labels_[9]->setFont(FontOf(Ming975));
  SetBackground(labels_[9], QColor(224, 224, 224));

  QStringList stemItems, branchItems;
  // Entry 0 of both name tables is left out of the lists, so the first item shown is entry 1.
  for (std::size_t i = 1; i < StemNames.size(); ++i) stemItems << Q(StemNames[i]);
  for (std::size_t i = 1; i < BranchNames.size(); ++i) branchItems << Q(BranchNames[i]);
  for (std::size_t i = 0; i < PillarListControls.size(); ++i) {
    const PillarListControl& control = PillarListControls[i];
    QComboBox* list = MakeEditableList(this);
    place(list, control.name, {control.left, 7080, 615, 345});
    list->addItems(control.isBranch ? branchItems : stemItems);
    // Filling an empty list selects its first item by itself; -1 takes that selection back and
    // leaves the box blank.
    list->setCurrentIndex(control.startsWithFirstItem ? 0 : -1);
    pillarLists_[i] = list;
  }

  commands_[4] = makeButton("Command4", {6000, 7080, 1095, 375}, {Face::NewMing, 9});
  {
    QPalette palette = commands_[4]->palette();
    palette.setColor(QPalette::Button, QColor(255, 224, 192));
    commands_[4]->setPalette(palette);
  }

  labels_[7] = new QLabel(QStringLiteral("輸入檔名"), this);
  place(labels_[7], "Label7", {7320, 6960, 855, 255});
  labels_[7]->setFont(FontOf(Ming975));
  SetBackground(labels_[7], palette().color(QPalette::Base));

  oldname_ = new QLineEdit(this);
  place(oldname_, "oldname", {8280, 6960, 1215, 315});

  commands_[3] = makeButton("Command3", {9600, 6960, 975, 375}, Ming9);

  QStringList yearItems;
  for (const std::string& item : YearItems()) yearItems << QString::fromStdString(item);
  for (std::size_t i = 0; i < DateListControls.size(); ++i) {
    const DateListControl& control = DateListControls[i];
    QComboBox* list = MakeEditableList(this);
    place(list, control.name, {control.left, 7560, control.width, 315});
    list->setFont(FontOf(Ming975));
    if (i == 0) {
      list->addItems(yearItems);
    } else {
      for (int item = control.firstItem; item <= control.lastItem; ++item) {
        list->addItem(QString::number(item));
      }
    }
    // Clears the automatic selection first, so the word set next stands as plain text and not as a
    // chosen item.
    list->setCurrentIndex(-1);
    list->setEditText(Q(control.initialText));
    dateLists_[i] = list;
  }

  labels_[8] = new QLabel(QStringLiteral("存檔檔名"), this);
  place(labels_[8], "Label8", {5160, 7560, 735, 255});
  labels_[8]->setFont(FontOf(Ming9));
  SetBackground(labels_[8], palette().color(QPalette::Base));

  newname_ = new QLineEdit(this);
  place(newname_, "newname", {6000, 7560, 1215, 270});
  newname_->setFont(FontOf(Ming9));

  commands_[2] = makeButton("Command2", {7320, 7560, 975, 375}, Ming9);

  // Each group holds what one input case needs. ShowOnlyEntryGroup works on these three lists, so
  // an entry control left out of them would not follow the chosen case.
  typedTimeGroup_ = {dateLists_[0], dateLists_[1], dateLists_[2], dateLists_[3],
                     dateLists_[4], commands_[2],  labels_[8],    newname_};
  fileGroup_ = {commands_[3], oldname_, labels_[7]};
  typedPillarGroup_ = {commands_[4], labels_[9]};
  for (QComboBox* list : pillarLists_) typedPillarGroup_.push_back(list);

  // The same controls as the three groups together. A control added to a group belongs here as
  // well if it is to be hidden at start-up.
  startUpHidden_ = {dateLists_[0], dateLists_[1], dateLists_[2], dateLists_[3], dateLists_[4],
                    commands_[2],  commands_[3],  commands_[4],  oldname_,      labels_[7],
                    labels_[8],    labels_[9],    newname_};
  for (QComboBox* list : pillarLists_) startUpHidden_.push_back(list);

  // Every control but the title, in the order the print option hides them.
  for (int i = 1; i <= 9; ++i) printHidden_.push_back(labels_[static_cast<std::size_t>(i)]);
  // Option7 needs no entry of its own: it is a child of the frame and disappears with it.
  printHidden_.push_back(frame1_);
  for (int i = 1; i <= 6; ++i) printHidden_.push_back(options_[static_cast<std::size_t>(i)]);
  for (int i = 1; i <= 6; ++i) printHidden_.push_back(lineLists_[static_cast<std::size_t>(i)]);
  for (QComboBox* list : dateLists_) printHidden_.push_back(list);
  for (int i = 1; i <= 4; ++i) printHidden_.push_back(commands_[static_cast<std::size_t>(i)]);
  printHidden_.push_back(oldname_);
  printHidden_.push_back(newname_);
  for (QComboBox* list : pillarLists_) printHidden_.push_back(list);
}

// The clicked signal comes from a click and not from setChecked, so code can change a radio button
// without running its handler. StartUp and CastLinesByCoins depend on this.
void Form1::ConnectActions() {
  connect(options_[1], &QRadioButton::clicked, this, &Form1::SelectCurrentTime);
  connect(options_[2], &QRadioButton::clicked, this, &Form1::SelectTypedTime);
  connect(options_[3], &QRadioButton::clicked, this, &Form1::SelectRecordFile);
  connect(options_[4], &QRadioButton::clicked, this, &Form1::SelectTypedPillars);
  connect(options_[5], &QRadioButton::clicked, this, &Form1::EndProgram);
  connect(options_[6], &QRadioButton::clicked, this, &Form1::PrintChart);
  connect(options_[7], &QRadioButton::clicked, this, &Form1::CastLinesByCoins);
  connect(commands_[1], &QPushButton::clicked, this, &Form1::CommitLines);
  connect(commands_[2], &QPushButton::clicked, this, &Form1::CommitTypedTime);
  connect(commands_[3], &QPushButton::clicked, this, &Form1::LoadRecordFile);
  connect(commands_[4], &QPushButton::clicked, this, &Form1::CommitTypedPillars);
}

// The order matters: showing the window can already deliver the Show event, while the record has
// no time yet. The first run therefore waits until the current time is stored and startUpDone_ is
// set.
void Form1::StartUp() {
  HandlerScope scope(handlersRunning_);
  show();
  chart_->Surface().ClearSurface();
  chart_->update();
  for (QWidget* control : startUpHidden_) control->hide();
  options_[1]->setChecked(true);
  // Called directly because setChecked does not trigger the clicked handler; without it the record
  // would hold no time for the first run.
  SelectCurrentTime();
  startUpDone_ = true;
  // Makes up for a Show or activation event that came too early. If none has come yet, the next
  // one starts the run through event().
  if (shownDuringStartUp_) OnFirstShowOrActivation();
}

// The events are only observed; they still go on to QWidget, which does its own work on showing
// and activation.
bool Form1::event(QEvent* event) {
  if (event->type() == QEvent::Show || event->type() == QEvent::WindowActivate) {
    OnFirstShowOrActivation();
  }
  return QWidget::event(event);
}

void Form1::OnFirstShowOrActivation() {
  if (firstRunStarted_) return;
  if (!startUpDone_) {
    shownDuringStartUp_ = true;
    return;
  }
  // Set before the run, because closing a message box shown during the run activates the window
  // again, and that event must not start a second first run.
  firstRunStarted_ = true;
  RunChart();
}

// Qt also activates the window again whenever a message box over it closes;
// only coming back from another application counts as a new activation.
void Form1::OnApplicationStateChanged(Qt::ApplicationState state) {
  if (state != Qt::ApplicationActive) {
    // Leaving counts only after the application has once been active, so the inactive states that
    // can precede the first activation do not look like a departure.
    if (applicationWasActive_) applicationLeftSinceActive_ = true;
    return;
  }
  const bool returning = applicationWasActive_ && applicationLeftSinceActive_;
  applicationWasActive_ = true;
  // Cleared even when no run follows. A return while a handler or modal box is open is dropped,
  // not made up for later.
  applicationLeftSinceActive_ = false;
  if (returning && firstRunStarted_ && handlersRunning_ == 0 &&
      QApplication::activeModalWidget() == nullptr) {
    RunChart();
  }
}

// Hides all three groups before showing one, so the result does not depend on which case was shown
// before. A null group leaves just the controls common to all cases.
void Form1::ShowOnlyEntryGroup(const std::vector<QWidget*>* group) {
  for (const std::vector<QWidget*>* each : {&typedTimeGroup_, &fileGroup_, &typedPillarGroup_}) {
    for (QWidget* control : *each) control->hide();
  }
  if (group != nullptr) {
    for (QWidget* control : *group) control->show();
  }
}

// Reads the clock at the moment of choice and keeps the values in the record, so a run started
// later from the line button uses this time, not the time of that click. Nothing is drawn here.
void Form1::SelectCurrentTime() {
  ShowOnlyEntryGroup(nullptr);
  const ClockReading now = services_.readClock();
  record_.Year = FieldValue::Number(now.Year);
  record_.Month = FieldValue::Number(now.Month);
  record_.Day = FieldValue::Number(now.Day);
  record_.Hour = FieldValue::Number(now.Hour);
  record_.Minute = FieldValue::Number(now.Minute);
  record_.CASEA = CurrentTime;
  record_.SaveName = std::string(DefaultSaveName);
}

// Sets the case alone; the date fields of the record keep their earlier values until
// CommitTypedTime has checked the new ones.
void Form1::SelectTypedTime() {
  ShowOnlyEntryGroup(&typedTimeGroup_);
  record_.CASEA = TypedTime;
}

void Form1::SelectRecordFile() {
  ShowOnlyEntryGroup(&fileGroup_);
  record_.CASEA = RecordFile;
}

void Form1::SelectTypedPillars() {
  ShowOnlyEntryGroup(&typedPillarGroup_);
  record_.CASEA = TypedPillars;
}

void Form1::EndProgram() {
  if (!options_[5]->isChecked()) return;
  if (services_.quit) {
    services_.quit();
  } else {
    QCoreApplication::quit();
  }
}

// The common end of the commit, load and coin handlers, also used for the first run and on return
// to the application. It catches failures itself, so callers need not handle a failed chart.
void Form1::RunChart() {
  HandlerScope scope(handlersRunning_);
  RunEnvironment environment;
  environment.programFolder = services_.programFolder;
  environment.typedPillarOptionSelected = options_[4]->isChecked();
  environment.showMessage = [this](const std::string& message) {
    chart_->update();  // the new chart stands behind the box
    services_.dialogs->ShowMessage(this, QString::fromStdString(message));
  };
  bool succeeded = false;
  QString failure;
  // A QuorvelError carries a text fit for the user and is shown as it is; another standard
  // exception is marked as an internal error, its text read in the local encoding. Other thrown
  // types are not caught.
  try {
    ChartRun(record_, environment, chart_->Surface());
    succeeded = true;
  } catch (const QuorvelError& error) {
    failure = QString::fromStdString(error.what());
  } catch (const std::exception& error) {
    failure = QStringLiteral("程式內部錯誤（") + QString::fromLocal8Bit(error.what()) +
              QStringLiteral("）");
  }
  chart_->update();
  if (!succeeded) {
    services_.dialogs->ShowError(this, QStringLiteral("無法畫出卦圖：") + failure +
                                           QStringLiteral("\n畫面保留上一次的卦圖。"));
  }
  // Sent after the error box has closed but with the scope still open, so slots connected directly
  // run while handlersRunning_ is above 0.
  emit chartRunFinished(succeeded);
}

// Stores the chosen lines, saves the record and draws it. Also the last step of CommitTypedTime,
// which must have stored the date and save name by then because the record is written here.
void Form1::CommitLines() {
  HandlerScope scope(handlersRunning_);
  for (int line = 1; line <= 6; ++line) {
    const std::optional<std::string_view> code =
        LineCodeOfItem(S(lineLists_[static_cast<std::size_t>(line)]->currentText()));
    // A text that yields no line code leaves that line of the record as it was, for instance as
    // the coins cast it.
    if (code) record_.Line(line) = FieldValue::Text(std::string(*code));
  }
  if (record_.CASEA != TypedPillars) {
    try {
      WriteCastRecord(record_, services_.programFolder);
    } catch (const QuorvelError& error) {
      services_.dialogs->ShowError(this, QString::fromStdString(error.what()));
      // A failed save ends the commit before the message and the run, so the chart on screen is
      // not redrawn.
      return;
    }
  }
  if (options_[1]->isChecked()) services_.dialogs->ShowMessage(this, Q(SaveNameMessage));
  RunChart();
}

// All five values and the name are gathered in locals and checked together, so a refused entry
// leaves the record and the visible fields untouched for correction.
void Form1::CommitTypedTime() {
  HandlerScope scope(handlersRunning_);
  TypedMoment moment;
  moment.Year = TypedYear(S(dateLists_[0]->currentText()));
  // A list never touched still shows its word: "月" reads as 0, and it is left to CheckTypedMoment
  // to judge the number.
  moment.Month = LeadingNumber(S(dateLists_[1]->currentText()));
  moment.Day = LeadingNumber(S(dateLists_[2]->currentText()));
  moment.Hour = LeadingNumber(S(dateLists_[3]->currentText()));
  moment.Minute = LeadingNumber(S(dateLists_[4]->currentText()));
  const std::string saveName = S(newname_->text());
  // Refused before anything is stored: a moment that never was, or a name
  // that would leave the program folder.
  try {
    CheckTypedMoment(moment);
    CheckRecordName(saveName);
  } catch (const QuorvelError& error) {
    services_.dialogs->ShowError(this, QString::fromStdString(error.what()));
    return;
  }
  record_.Year = FieldValue::Number(moment.Year);
  record_.Month = FieldValue::Number(moment.Month);
  record_.Day = FieldValue::Number(moment.Day);
  record_.Hour = FieldValue::Number(moment.Hour);
  record_.Minute = FieldValue::Number(moment.Minute);
  // The entry controls go away once the moment is accepted; choosing Option2 again brings them
  // back.
  for (QWidget* control : typedTimeGroup_) control->hide();
  record_.SaveName = saveName;
  CommitLines();
}

// A failed read returns before RunChart, with the file controls still shown, so another name can
// be tried at once.
void Form1::LoadRecordFile() {
  HandlerScope scope(handlersRunning_);
  try {
    ReadCastRecord(record_, services_.programFolder, S(oldname_->text()));
  } catch (const QuorvelError& error) {
    services_.dialogs->ShowError(
        this, QString::fromStdString(error.what()) + QStringLiteral("\n目前的卦例沒有改變。"));
    return;
  }
  RunChart();
}

void Form1::CommitTypedPillars() {
  HandlerScope scope(handlersRunning_);
  // Runs parallel to PillarListControls. The last place is null because 古H2 is stored as a 16-bit
  // integer, which an int pointer cannot address; the loop writes it separately with a cast.
  std::array<int*, 8> indices = {&record_.古Y1, &record_.古Y2, &record_.古M1, &record_.古M2,
                                 &record_.古D1, &record_.古D2, &record_.古H1, nullptr};
  for (std::size_t i = 0; i < PillarListControls.size(); ++i) {
    const std::string text = S(pillarLists_[i]->currentText());
    const std::optional<int> index =
        PillarListControls[i].isBranch ? BranchIndexOfItem(text) : StemIndexOfItem(text);
    // A text that gives no index is skipped, so that pillar keeps the value already in the record
    // while the others are still taken.
    if (!index) continue;
    if (indices[i] != nullptr) {
      *indices[i] = *index;
    } else {
      record_.古H2 = static_cast<std::int16_t>(*index);
    }
  }
  RunChart();
}

// Asks for a new random source at each casting. The chosen input case and its date values are not
// set here, so the run uses those already in the record.
void Form1::CastLinesByCoins() {
  HandlerScope scope(handlersRunning_);
  CastByCoins(record_, services_.newUniformSource());
  RunChart();
  options_[7]->setChecked(false);
}

// The controls are hidden for the time of painting because the page is an image of the window
// itself. With neither a printer nor a file name, nothing is painted and no error is shown.
void Form1::PrintChart() {
  HandlerScope scope(handlersRunning_);
  // Where the page goes is settled before anything is hidden: the default
  // printer, or else a PDF file the user names.
  std::unique_ptr<QPrinter> printer =
      services_.defaultPrinter ? services_.defaultPrinter() : nullptr;
  if (!printer) {
    const QString file = services_.dialogs->OfferPdfInstead(
        this, QStringLiteral("這台電腦沒有安裝印表機，無法列印卦圖。"));
    if (!file.isEmpty()) {
      printer = std::make_unique<QPrinter>(QPrinter::HighResolution);
      printer->setOutputFormat(QPrinter::PdfFormat);
      printer->setOutputFileName(file);
    }
  }
  for (QWidget* control : printHidden_) control->hide();
  // The null test comes first and keeps PaintWindowOnto from being called without a printer. The
  // result is kept, not returned on, so that the controls come back after a failure too.
  const bool printed = printer && PaintWindowOnto(*printer);
  for (QWidget* control : printHidden_) control->show();
  if (printer && !printed) {
    // An output file name is set only on the PDF path above, so an empty one means the message
    // should name the printer.
    const QString where =
        printer->outputFileName().isEmpty()
            ? QStringLiteral("印表機「") + printer->printerName() + QStringLiteral("」")
            : QStringLiteral("檔案「") + printer->outputFileName() + QStringLiteral("」");
    services_.dialogs->ShowError(
        this, QStringLiteral("無法列印卦圖：") + where + QStringLiteral("無法開始列印。"));
  }
}

// An image of the window as it stands, fitted to the printable part of the
// page: as fine as the paper shows, up to 300 dpi.
bool Form1::PaintWindowOnto(QPrinter& printer) {
  QPainter painter;
  if (!painter.begin(&printer)) return false;
  const QRect page = painter.viewport();
  // Device pixels of the page per window pixel. Taking the smaller of the two quotients keeps the
  // proportions and lets the whole window fit, with space left over in the other direction.
  const double scale = std::min(page.width() / double(width()), page.height() / double(height()));
  // Image pixels per window pixel. With scale 12 on a 1200 dpi printer this is 12 * 300 / 1200 =
  // 3; at 150 dpi with scale 1.5 the 3 is cut to 1.5, as more detail could not be printed. The
  // inner max keeps the upper bound from falling below 1, which std::clamp does not allow.
  const double ratio = std::clamp(scale * 300.0 / printer.resolution(), 1.0, std::max(1.0, scale));
  QImage image((QSizeF(size()) * ratio).toSize(), QImage::Format_RGB32);
  // Lets render keep using window coordinates while text and lines are drawn at the finer
  // resolution. Without it the window would fill just one corner of the larger image.
  image.setDevicePixelRatio(ratio);
  image.fill(Qt::white);
  // Children that are hidden are not rendered, which is why PrintChart hides the controls before
  // calling this.
  render(&image, QPoint(), QRegion(), QWidget::DrawWindowBackground | QWidget::DrawChildren);
  painter.drawImage(QRectF(0, 0, width() * scale, height() * scale), image);
  return painter.end();
}

}  // namespace quorvel
