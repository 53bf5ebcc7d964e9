#include <QDir>
#include <QImage>
#include <QProcess>
#include <QRadioButton>

#include "window_test_support.h"

namespace quorvel::testing {
namespace {

// The one image on the page, as a PDF reader finds it, brought to the
// window's size.
QImage PageImage(const QString& pdf) {
  QTemporaryDir images;
  const QString prefix = images.filePath(QStringLiteral("page"));
  QProcess extract;
  extract.start(QStringLiteral("pdfimages"), {QStringLiteral("-all"), pdf, prefix});
  EXPECT_TRUE(extract.waitForFinished(20000)) << "pdfimages (poppler-utils) is needed";
  EXPECT_EQ(extract.exitCode(), 0) << extract.readAllStandardError().toStdString();
  const QStringList found = QDir(images.path()).entryList({QStringLiteral("page-*")});
  EXPECT_EQ(found.size(), 1) << found.join(' ').toStdString();
  if (found.isEmpty()) return {};
  const QImage image(images.filePath(found.front()));
  // The whole window, not cut: its shape is 792 × 546.
  EXPECT_NEAR(double(image.width()) / image.height(), 792.0 / 546.0, 0.005);
  return image.scaled(792, 546, Qt::IgnoreAspectRatio, Qt::SmoothTransformation)
      .convertToFormat(QImage::Format_RGB32);
}

bool IsRedInk(QRgb pixel) {
  return qRed(pixel) > qBlue(pixel) + 60 && qRed(pixel) > qGreen(pixel) + 60;
}
bool IsNearWhite(QRgb pixel) {
  return qRed(pixel) > 225 && qGreen(pixel) > 225 && qBlue(pixel) > 225;
}

// How much dark blue ink an area holds; kept when the image is scaled.
long BlueInk(const QImage& image, const QRect& area) {
  long ink = 0;
  for (int y = area.top(); y <= area.bottom(); ++y) {
    for (int x = area.left(); x <= area.right(); ++x) {
      const QRgb pixel = image.pixel(x, y);
      if (qBlue(pixel) > qRed(pixel)) ink += 255 - qRed(pixel);
    }
  }
  return ink;
}

int Count(const QImage& image, const QRect& area, bool (*test)(QRgb)) {
  int count = 0;
  for (int y = area.top(); y <= area.bottom(); ++y) {
    for (int x = area.left(); x <= area.right(); ++x) count += test(image.pixel(x, y)) ? 1 : 0;
  }
  return count;
}

std::unique_ptr<QPrinter> PdfPrinter(const QString& file) {
  auto printer = std::make_unique<QPrinter>(QPrinter::HighResolution);
  printer->setOutputFormat(QPrinter::PdfFormat);
  printer->setOutputFileName(file);
  return printer;
}

class PrintTest : public WindowTest {
 protected:
  void DrawTypedPillarChart() {
    Start();
    Click("Option4");
    SetText("古日干", QString::fromUtf8("甲"));
    SetText("古日支", QString::fromUtf8("子"));
    SetLines({"Ｏ 老陽", "─ 少陽", "─ 少陽", "─ 少陽", "─ 少陽", "─ 少陽"});
    Click("Command1");  // the lines; no day stem yet
    Click("Command4");  // the pillars
    ASSERT_TRUE(LastRunSucceeded());
    dialogs->shown.clear();
  }

  void ExpectPageHoldsTheChartOnly(const QString& pdf) {
    const QImage page = PageImage(pdf);
    ASSERT_FALSE(page.isNull());
    // The same ink as the chart on the window, region by region: the header
    // box, the line-star table, the hexagram rows.
    const QImage chart =
        Find("ChartSurface")->grab().toImage().convertToFormat(QImage::Format_RGB32);
    for (const QRect& area :
         {QRect(305, 20, 250, 170), QRect(0, 20, 300, 170), QRect(0, 290, 792, 80)}) {
      const long onWindow = BlueInk(chart, area);
      const long onPage = BlueInk(page, area);
      EXPECT_GT(onWindow, 500 * 255);
      EXPECT_GT(onPage, onWindow * 8 / 10);
      EXPECT_LT(onPage, onWindow * 12 / 10);
    }
    EXPECT_GT(Count(page, QRect(320, 8, 241, 17), IsRedInk), 200);  // the title
    // The console below the chart was hidden while the page was made.
    const QRect console(0, 374, 792, 172);
    EXPECT_EQ(Count(page, console, IsNearWhite), console.width() * console.height());
  }

  void ExpectEveryControlShown() {
    for (const char* name : {"Option1", "Command2", "Command3", "Command4", "古時支", "曆分",
                             "oldname", "newname", "Label9", "Frame1"}) {
      EXPECT_TRUE(Find(name)->isVisible()) << name;
    }
    EXPECT_TRUE(Find<QRadioButton>("Option6")->isChecked());
  }

  QTemporaryDir output_;
};

TEST_F(PrintTest, PrintsTheWindowImageOnTheDefaultPrinter) {
  const QString pdf = output_.filePath(QStringLiteral("printed.pdf"));
  services.defaultPrinter = [pdf] { return PdfPrinter(pdf); };
  DrawTypedPillarChart();
  const int runs = RunCount();
  Click("Option6");
  EXPECT_TRUE(dialogs->shown.empty());
  EXPECT_EQ(RunCount(), runs);  // printed as drawn, not drawn again
  ExpectPageHoldsTheChartOnly(pdf);
  ExpectEveryControlShown();
}

TEST_F(PrintTest, WithoutAPrinterOffersToSaveThePageAsPdf) {
  const QString pdf = output_.filePath(QStringLiteral("saved.pdf"));
  DrawTypedPillarChart();
  dialogs->shown.clear();
  dialogs->pdfAnswer = pdf;
  Click("Option6");
  ASSERT_EQ(dialogs->shown.size(), 1u);
  EXPECT_EQ(dialogs->shown[0].kind, ShownBox::PdfOffer);
  EXPECT_TRUE(dialogs->shown[0].text.contains(QString::fromUtf8("沒有安裝印表機")));
  ExpectPageHoldsTheChartOnly(pdf);
  ExpectEveryControlShown();

  // Declined: nothing is written, and the controls are shown all the same.
  const QString declined = output_.filePath(QStringLiteral("declined.pdf"));
  dialogs->shown.clear();
  dialogs->pdfAnswer.clear();
  Click("Option6");
  EXPECT_EQ(dialogs->shown.size(), 1u);
  EXPECT_FALSE(QFile::exists(declined));
  ExpectEveryControlShown();
}

TEST_F(PrintTest, APrinterThatCannotStartIsReported) {
  const QString pdf = output_.filePath(QStringLiteral("no/such/folder/page.pdf"));
  services.defaultPrinter = [pdf] { return PdfPrinter(pdf); };
  DrawTypedPillarChart();
  dialogs->shown.clear();
  Click("Option6");
  ASSERT_EQ(dialogs->Texts(ShownBox::Error).size(), 1u);
  EXPECT_TRUE(dialogs->Texts(ShownBox::Error)[0].startsWith(QString::fromUtf8("無法列印")));
  ExpectEveryControlShown();
}

}  // namespace
}  // namespace quorvel::testing
