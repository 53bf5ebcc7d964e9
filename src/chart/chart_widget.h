#pragma once

// The chart surface on screen, on paper and in a PNG: the display list painted
// in the Ming face, dark blue on white, over user coordinates 0..84 × 1.7..33.

#include <QByteArray>
#include <QFont>
#include <QPainter>
#include <QSizeF>
#include <QWidget>

#include "chart/chart_surface.h"

namespace quorvel {

// The Ming face at 11.25 pt. Without hinting a blank is exactly half a CJK
// character wide, which keeps the header box closed.
QFont ChartFont();

// Clears the area to white and paints every placement with the top left of its
// first character at its point. Blanks leave what is under them. A placement
// at the pen follows the one before: one text line lower at the left edge when
// that one ended its line, else right after its last character.
void PaintChart(QPainter& painter, const ChartSurface& surface, const QSizeF& area);

// The chart painted offscreen at the window's size (96 dpi), as PNG bytes.
// Needs a QGuiApplication.
QByteArray RenderChartPng(const ChartSurface& surface);

class ChartWidget : public QWidget {
  Q_OBJECT

 public:
  explicit ChartWidget(QWidget* parent);

  // The chart shown; replace it and call update() to show another.
  ChartSurface& Surface() { return surface_; }
  const ChartSurface& Surface() const { return surface_; }

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  ChartSurface surface_;
};

}  // namespace quorvel
