// Starts the window on the X server it is given, casts a chart, takes a
// screenshot of the window and checks that the header box closes.
// Usage: window_screenshot DATA_DIR OUTPUT.png

#include <QApplication>
#include <QComboBox>
#include <QImage>
#include <QPushButton>
#include <QScreen>
#include <QTemporaryDir>
#include <QTest>
#include <cstdio>
#include <filesystem>

#include "console/form1.h"

namespace {

using namespace quorvel;

class SilentDialogs : public FormDialogs {
 public:
  void ShowMessage(QWidget*, const QString&) override {}
  void ShowError(QWidget*, const QString& text) override { errors += text + "\n"; }
  QString OfferPdfInstead(QWidget*, const QString&) override { return {}; }
  QString errors;
};

// Chart text is dark blue; anti-aliased edges still lean to blue.
bool IsInk(QRgb pixel) {
  return qBlue(pixel) > qRed(pixel) + 60 && qBlue(pixel) > qGreen(pixel) + 60;
}

int Fail(const char* what) {
  std::fprintf(stderr, "window_screenshot: %s\n", what);
  return 1;
}

// The longest run of ink along one row or column of the image.
struct Run {
  int start = 0, length = 0;
};
template <typename At>
Run LongestRun(int from, int to, At inkAt) {
  Run best, current;
  for (int i = from; i < to; ++i) {
    if (inkAt(i)) {
      if (current.length == 0) current.start = i;
      ++current.length;
      if (current.length > best.length) best = current;
    } else {
      current.length = 0;
    }
  }
  return best;
}

}  // namespace

int main(int argc, char** argv) {
  QApplication application(argc, argv);
  if (argc != 3) return Fail("usage: window_screenshot DATA_DIR OUTPUT.png");
  QFont font = QApplication::font();
  font.setFamilies({QStringLiteral("細明體"), QStringLiteral("AR PL UMing TW")});
  QApplication::setFont(font);

  QTemporaryDir folder;
  for (const char* name : {"NEWYEAR.DAT", "MYEAR.DAT", "MOONDAY.DAT", "SEG.DAT", "SIXTY.DAT",
                           "BIG1.DAT", "END_DAY.DAT"}) {
    std::filesystem::create_symlink(std::filesystem::path(argv[1]) / name,
                                    std::filesystem::path(folder.path().toStdString()) / name);
  }
  auto dialogs = std::make_shared<SilentDialogs>();
  Form1Services services;
  services.programFolder = folder.path().toStdString();
  services.readClock = [] { return ClockReading{93, 4, 1, 10, 30}; };  // a leap month
  services.dialogs = dialogs;
  Form1 form(services);
  form.StartUp();
  const char* lines[] = {"初爻", "二爻", "三爻", "四爻", "五爻", "六爻"};
  const char* values[] = {"─ 少陽", "-- 少陰", "Ｏ 老陽", "Ｘ 老陰", "─ 少陽", "-- 少陰"};
  for (int i = 0; i < 6; ++i) {
    form.findChild<QComboBox*>(QString::fromUtf8(lines[i]))
        ->setEditText(QString::fromUtf8(values[i]));
  }
  form.findChild<QPushButton*>(QStringLiteral("Command1"))->click();
  if (!dialogs->errors.isEmpty()) return Fail(dialogs->errors.toUtf8().constData());
  if (!QTest::qWaitForWindowExposed(&form, 5000)) return Fail("the window never appeared");
  QTest::qWait(200);

  const QImage shot = form.screen()->grabWindow(form.winId()).toImage();
  if (!shot.save(QString::fromLocal8Bit(argv[2]))) return Fail("cannot save the screenshot");
  if (shot.size() != QSize(792, 546)) return Fail("the client area is not 792 x 546");

  // The header box spans x 33 to 58.5 and rows 3 to 12 of the chart's units.
  const int left = 300, right = 570, top = 15, bottom = 205;
  int topRow = 0, bottomRow = 0;
  Run topLine, bottomLine;
  for (int y = top; y < bottom; ++y) {
    const Run run = LongestRun(left, right, [&](int x) { return IsInk(shot.pixel(x, y)); });
    if (run.length > 200 && topRow == 0) topRow = y, topLine = run;
    if (run.length > 200) bottomRow = y, bottomLine = run;
  }
  if (topRow == 0 || bottomRow - topRow < 140) return Fail("no top and bottom line of the box");
  if (std::abs(topLine.start - bottomLine.start) > 2 ||
      std::abs(topLine.length - bottomLine.length) > 2) {
    return Fail("the top and bottom lines of the box differ");
  }
  // Each side bar stands under a corner and covers most of the height.
  for (int x : {topLine.start, topLine.start + topLine.length - 1}) {
    int covered = 0;
    for (int dx = -3; dx <= 3; ++dx) {
      int column = 0;
      for (int y = topRow; y <= bottomRow; ++y) column += IsInk(shot.pixel(x + dx, y)) ? 1 : 0;
      covered = std::max(covered, column);
    }
    if (covered < (bottomRow - topRow) * 3 / 4) return Fail("a side of the box does not meet");
  }
  std::printf("window_screenshot: box %d..%d x %d..%d; saved %s\n", topLine.start,
              topLine.start + topLine.length - 1, topRow, bottomRow, argv[2]);
  return 0;
}
