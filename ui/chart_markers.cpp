// Overlays drawn as points: a measured data set's markers, each an open shape, so that the
// model's line stays visible through them.
#include <QPainter>
#include <QPainterPath>

#include <cmath>

#include "ui/chart_widget.h"

namespace npc {

void ChartWidget::paintMarker(QPainter& painter, MarkerShape shape, QPointF at, qreal size, const QColor& colour,
                              qreal width) {
  const qreal h = size / 2;
  painter.setPen(QPen(colour, width, Qt::SolidLine, Qt::SquareCap, Qt::MiterJoin));
  painter.setBrush(Qt::NoBrush);
  switch (shape) {
    case MarkerShape::Circle: painter.drawEllipse(at, h, h); break;
    case MarkerShape::Square: painter.drawRect(QRectF(at.x() - h, at.y() - h, size, size)); break;
    case MarkerShape::TriangleUp: {
      const QPointF corners[3] = {{at.x(), at.y() - h}, {at.x() + h, at.y() + h}, {at.x() - h, at.y() + h}};
      painter.drawPolygon(corners, 3);
      break;
    }
    case MarkerShape::Diamond: {
      const QPointF corners[4] = {{at.x(), at.y() - h}, {at.x() + h, at.y()}, {at.x(), at.y() + h}, {at.x() - h, at.y()}};
      painter.drawPolygon(corners, 4);
      break;
    }
    case MarkerShape::None: break;
  }
}

void ChartWidget::paintOverlayMarkers(QPainter& painter, const Overlay& overlay) const {
  if (!overlay.visible || overlay.series.empty()) return;
  const Layout& l = layout();
  const QRectF plot(l.plot.left(), l.plot.top(), l.plot.width() + 1, l.plot.height() + 1);
  painter.save();
  painter.setRenderHint(QPainter::Antialiasing, true);
  for (const ChartSeries::Point& p : overlay.series) {
    const QPointF at(l.horizontal.map(p.x), l.vertical.map(p));
    // A point outside the zoomed range is not drawn half over the frame.
    if (std::isnan(at.x()) || std::isnan(at.y()) || !plot.contains(at)) continue;
    paintMarker(painter, overlay.style.marker, at, overlay.style.markerSize, overlay.style.colour, overlay.style.width);
  }
  painter.restore();
}

}  // namespace npc
