#pragma once

// The main window: the chart above, the input console below. Every control
// stands at its place in twips and carries its own name as object name.

#include <QPrinter>
#include <QString>
#include <QWidget>
#include <array>
#include <filesystem>
#include <functional>
#include <memory>
#include <vector>

#include "console/cast_record.h"
#include "console/clock.h"
#include "console/coin_toss.h"

class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;

namespace quorvel {

class ChartSurface;
class ChartWidget;

// The window's message boxes; tests record them instead.
class FormDialogs {
 public:
  virtual ~FormDialogs() = default;
  // A modal box with one OK button; returns when it is closed.
  virtual void ShowMessage(QWidget* parent, const QString& text) = 0;
  // The same for something that went wrong.
  virtual void ShowError(QWidget* parent, const QString& text) = 0;
  // Says why the page cannot be printed and offers to save it as a PDF file
  // instead: the chosen file, or empty when the user declines.
  virtual QString OfferPdfInstead(QWidget* parent, const QString& reason) = 0;
};

class MessageBoxDialogs final : public FormDialogs {
 public:
  void ShowMessage(QWidget* parent, const QString& text) override;
  void ShowError(QWidget* parent, const QString& text) override;
  QString OfferPdfInstead(QWidget* parent, const QString& reason) override;
};

// The machine's default printer, or null when none is installed.
std::unique_ptr<QPrinter> DefaultSystemPrinter();

// Everything the window takes from outside.
struct Form1Services {
  std::filesystem::path programFolder;  // calendar data and record files
  Clock readClock = ReadSystemClock;
  std::function<UniformSource()> newUniformSource = TimerSeededSource;  // one per casting
  std::function<std::unique_ptr<QPrinter>()> defaultPrinter = DefaultSystemPrinter;
  std::shared_ptr<FormDialogs> dialogs = std::make_shared<MessageBoxDialogs>();
  std::function<void()> quit;  // ends the program; empty: QCoreApplication::quit
};

class Form1 : public QWidget {
  Q_OBJECT

 public:
  explicit Form1(Form1Services services, QWidget* parent = nullptr);
  ~Form1() override;

  // Window load: shows the window, clears the chart, hides the entry groups
  // and selects the current-time option; then the first chart run.
  void StartUp();

  const CastRecord& Record() const { return record_; }
  const ChartSurface& Chart() const;

 signals:
  // After every chart run, whether it drew a new chart.
  void chartRunFinished(bool succeeded);

 protected:
  bool event(QEvent* event) override;

 private:
  void BuildControls();
  void ConnectActions();

  void SelectCurrentTime();   // Option1
  void SelectTypedTime();     // Option2
  void SelectRecordFile();    // Option3
  void SelectTypedPillars();  // Option4
  void EndProgram();          // Option5
  void PrintChart();          // Option6
  void CastLinesByCoins();    // Option7
  void CommitLines();         // Command1
  void CommitTypedTime();     // Command2
  void LoadRecordFile();      // Command3
  void CommitTypedPillars();  // Command4

  void ShowOnlyEntryGroup(const std::vector<QWidget*>* group);
  void RunChart();
  void OnFirstShowOrActivation();
  void OnApplicationStateChanged(Qt::ApplicationState state);
  bool PaintWindowOnto(QPrinter& printer);

  Form1Services services_;
  CastRecord record_;

  ChartWidget* chart_ = nullptr;
  QLabel* label10_ = nullptr;
  QGroupBox* frame1_ = nullptr;
  std::array<QRadioButton*, 8> options_{};   // [1] … [7]
  std::array<QPushButton*, 5> commands_{};   // [1] … [4]
  std::array<QLabel*, 10> labels_{};         // [1] … [9]
  std::array<QComboBox*, 7> lineLists_{};    // [1] 初爻 … [6] 六爻
  std::array<QComboBox*, 5> dateLists_{};    // 曆年 曆月 曆日 曆時 曆分
  std::array<QComboBox*, 8> pillarLists_{};  // 古年干 古年支 … 古時支
  QLineEdit* oldname_ = nullptr;
  QLineEdit* newname_ = nullptr;

  std::vector<QWidget*> typedTimeGroup_;
  std::vector<QWidget*> fileGroup_;
  std::vector<QWidget*> typedPillarGroup_;
  std::vector<QWidget*> startUpHidden_;
  std::vector<QWidget*> printHidden_;

  bool startUpDone_ = false;
  bool shownDuringStartUp_ = false;
  bool firstRunStarted_ = false;
  bool applicationWasActive_ = false;
  bool applicationLeftSinceActive_ = false;
  int handlersRunning_ = 0;
};

}  // namespace quorvel
