/*
 * Replays the placements of a chart surface on a QPainter. PaintChart serves both the widget and
 * the PNG, so the two share colours, font and spacing. It stretches the user coordinates over the
 * given area and carries a pen from one placement to the next, which is why the list must be
 * painted in order.
 */
#include "chart/chart_widget.h"

#include <QBuffer>
#include <QFontMetricsF>
#include <QImage>
#include <QPaintEvent>

namespace quorvel {

namespace {

constexpr QColor ChartTextColour(0, 0, 192);
// The client area at 96 dpi: 11880 × 8190 twips.
constexpr int ImageWidth = 792;
constexpr int ImageHeight = 546;
// 96 dots per inch over 0.0254 m is about 3779.5, rounded up.
constexpr int DotsPerMetreAt96Dpi = 3780;

}  // namespace

QFont ChartFont() {
  QFont font;
  font.setFamilies({QStringLiteral("細明體"), QStringLiteral("AR PL UMing TW")});
  font.setPointSizeF(11.25);
  font.setHintingPreference(QFont::PreferNoHinting);
  return font;
}

void PaintChart(QPainter& painter, const ChartSurface& surface, const QSizeF& area) {
  painter.fillRect(QRectF(QPointF(0, 0), area), Qt::white);
  painter.setFont(ChartFont());
  painter.setPen(ChartTextColour);
  painter.setBackgroundMode(Qt::TransparentMode);
  // Measured for the painter's own device, so that line height and advance fit the resolution
  // painted at.
  const QFontMetricsF metrics(painter.font(), painter.device());
  // The positions scale with the area but the point size does not: at 792 px one unit across is
  // about 9.43 px.
  const double unitX = area.width() / (ChartScale::Right - ChartScale::Left);
  const double unitY = area.height() / (ChartScale::Bottom - ChartScale::Top);

  QPointF pen(0, 0);
  for (const Placement& placement : surface.Placements()) {
    const QPointF start = placement.atPen ? pen
                                          : QPointF((placement.x - ChartScale::Left) * unitX,
                                                    (placement.y - ChartScale::Top) * unitY);
    const QString text = QString::fromStdString(placement.text);
    // drawText takes the baseline, so the ascent is added to make y the top of the text.
    painter.drawText(QPointF(start.x(), start.y() + metrics.ascent()), text);
    pen = placement.lineEnd ? QPointF(0, start.y() + metrics.height())
                            : QPointF(start.x() + metrics.horizontalAdvance(text), start.y());
  }
}

QByteArray RenderChartPng(const ChartSurface& surface) {
  QImage image(ImageWidth, ImageHeight, QImage::Format_RGB32);
  image.setDotsPerMeterX(DotsPerMetreAt96Dpi);
  image.setDotsPerMeterY(DotsPerMetreAt96Dpi);
  {
    // The inner scope ends the painter before the image is saved.
    QPainter painter(&image);
    PaintChart(painter, surface, image.size());
  }
  QByteArray bytes;
  QBuffer buffer(&bytes);
  buffer.open(QIODevice::WriteOnly);
  image.save(&buffer, "PNG");
  return bytes;
}

ChartWidget::ChartWidget(QWidget* parent) : QWidget(parent) {
  // paintEvent fills the whole widget, so Qt need not erase the background first.
  setAttribute(Qt::WA_OpaquePaintEvent);
}

void ChartWidget::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  PaintChart(painter, surface_, size());
}

}  // namespace quorvel
