/*
 * Test fixture that drives a Form1 through its named widgets and reads back its chart, its
 * finished runs and the boxes it opened. SetUp fills the services with callbacks that read the
 * fixture's members when called, so a test can change the clock or queue more draws while the form
 * is running. Start then builds the form, and helpers that use form or runs need it to have been
 * called.
 */
#pragma once

// A Form1 with a fixed clock, a fixed coin source, a program folder of its
// own and message boxes that are recorded instead of shown.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QComboBox>
#include <QLineEdit>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <deque>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "chart/chart_surface.h"
#include "console/form1.h"

namespace quorvel::testing {

struct ShownBox {
  enum Kind { Message, Error, PdfOffer };
  Kind kind;
  QString text;
};

class RecordingDialogs : public FormDialogs {
 public:
  void ShowMessage(QWidget*, const QString& text) override { Record(ShownBox::Message, text); }
  void ShowError(QWidget*, const QString& text) override { Record(ShownBox::Error, text); }
  QString OfferPdfInstead(QWidget*, const QString& reason) override {
    // Recording comes first, so whileOpen can still set pdfAnswer before it is returned.
    Record(ShownBox::PdfOffer, reason);
    return pdfAnswer;
  }

  std::vector<QString> Texts(ShownBox::Kind kind) const {
    std::vector<QString> texts;
    for (const ShownBox& box : shown) {
      if (box.kind == kind) texts.push_back(box.text);
    }
    return texts;
  }

  std::vector<ShownBox> shown;
  // Runs while a box is open, for what the user or the toolkit does then.
  std::function<void()> whileOpen;
  QString pdfAnswer;  // the file the user names, empty to decline

 private:
  void Record(ShownBox::Kind kind, const QString& text) {
    // The box is stored before the hook runs, so the hook finds it as the last entry of shown. A
    // box opened from inside the hook runs the hook again.
    shown.push_back({kind, text});
    if (whileOpen) whileOpen();
  }
};

inline constexpr ClockReading FixedClock = {94, 1, 4, 14, 5};  // 2005/1/4 下午 02:05

// The calendar data next to the executables, linked into a fresh folder.
inline std::filesystem::path MakeProgramFolder(const QTemporaryDir& temporary) {
  const std::filesystem::path folder = temporary.path().toStdString();
  for (const char* name : {"NEWYEAR.DAT", "MYEAR.DAT", "MOONDAY.DAT", "SEG.DAT", "SIXTY.DAT",
                           "BIG1.DAT", "END_DAY.DAT"}) {
    // Creating a link throws if the name already exists, but a missing target is not noticed here.
    std::filesystem::create_symlink(std::filesystem::path(QUORVEL_DATA_DIR) / name, folder / name);
  }
  return folder;
}

class WindowTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(temporary_.isValid());
    folder = MakeProgramFolder(temporary_);
    services.programFolder = folder;
    services.readClock = [this] { return clock; };
    services.newUniformSource = [this] {
      // Every source takes from the same queue, so draws carry over from one source to the next.
      // With 0.7 and 0.2 queued, the calls give 0.7, 0.2 and then 0.0 for good.
      return UniformSource([this] {
        if (draws.empty()) return 0.0;
        const double r = draws.front();
        draws.pop_front();
        return r;
      });
    };
    services.defaultPrinter = [] { return std::unique_ptr<QPrinter>(); };
    services.dialogs = dialogs;
    services.quit = [this] { ++quitCalls; };
  }

  Form1& Start() {
    form = std::make_unique<Form1>(services);
    // The spy is attached before StartUp, so a run that finishes during start-up is counted too.
    runs = std::make_unique<QSignalSpy>(form.get(), &Form1::chartRunFinished);
    form->StartUp();
    return *form;
  }

  template <typename T = QWidget>
  T* Find(const char* name) const {
    // A missing widget fails the test but does not stop it, so callers must expect null.
    T* widget = form->findChild<T*>(QString::fromUtf8(name));
    EXPECT_NE(widget, nullptr) << name;
    return widget;
  }

  // A click as the user makes it: only on a visible control.
  void Click(const char* name) {
    auto* button = Find<QAbstractButton>(name);
    ASSERT_NE(button, nullptr);
    ASSERT_TRUE(button->isVisible()) << name << " is hidden";
    // The point lies near the left edge because a check box or radio button may ignore clicks on
    // the empty space right of its label.
    QTest::mouseClick(button, Qt::LeftButton, {}, QPoint(8, button->height() / 2));
  }

  void SetText(const char* name, const QString& text) {
    if (auto* list = form->findChild<QComboBox*>(QString::fromUtf8(name))) {
      // Qt ignores this call on a list that is not editable.
      list->setEditText(text);
    } else if (auto* box = form->findChild<QLineEdit*>(QString::fromUtf8(name))) {
      box->setText(text);
    } else {
      ADD_FAILURE() << "no list or text box " << name;
    }
  }

  void SetLines(const std::array<const char*, 6>& texts) {
    constexpr std::array<const char*, 6> names = {"初爻", "二爻", "三爻", "四爻", "五爻", "六爻"};
    for (std::size_t i = 0; i < 6; ++i) SetText(names[i], QString::fromUtf8(texts[i]));
  }

  int RunCount() const { return static_cast<int>(runs->count()); }
  // Needs at least one finished run, since last() on an empty spy is invalid.
  bool LastRunSucceeded() const { return runs->last().at(0).toBool(); }

  std::filesystem::path RecordPath(const std::string& name) const { return folder / name; }

  // Texts of the chart in drawing order.
  std::vector<std::string> ChartTexts() const {
    std::vector<std::string> texts;
    for (const Placement& placement : form->Chart().Placements()) texts.push_back(placement.text);
    return texts;
  }
  bool ChartShows(const std::string& text) const {
    for (const std::string& each : ChartTexts()) {
      if (each == text) return true;
    }
    return false;
  }

  std::filesystem::path folder;
  Form1Services services;
  std::shared_ptr<RecordingDialogs> dialogs = std::make_shared<RecordingDialogs>();
  ClockReading clock = FixedClock;
  std::deque<double> draws;
  int quitCalls = 0;
  // Declared after clock, draws and dialogs, so it is destroyed before the members its callbacks
  // use.
  std::unique_ptr<Form1> form;
  // Declared after form, so the spy goes before the object it watches.
  std::unique_ptr<QSignalSpy> runs;

 private:
  QTemporaryDir temporary_;
};

// Gives the bytes unchanged; a file that cannot be opened reads as empty text, just like an empty
// one.
std::string ReadWholeFile(const std::filesystem::path& file);

}  // namespace quorvel::testing
