// The marked ranges of a chart: the temperatures whose rows are not neutral, so that a curve
// held at a band edge is never read as the carriers of a neutral sample.
#include <QCoreApplication>
#include <QFontMetrics>
#include <QPainter>

#include <algorithm>

#include "ui/chart_widget.h"
#include "ui/fonts.h"

namespace npc {

QColor ChartWidget::markedRangeColour() { return QColor(220, 40, 40, 48); }

QString ChartWidget::markedRangeName() {
  return QCoreApplication::translate("ChartWidget", "中性条件を満たせない範囲");
}

std::vector<ShadedRange> ChartWidget::notNeutralMarks(const std::vector<NotNeutralRange>& ranges) {
  std::vector<ShadedRange> marks;
  marks.reserve(ranges.size());
  for (const NotNeutralRange& range : ranges) marks.push_back({range.from, range.to, markedRangeColour(), markedRangeName()});
  return marks;
}

void ChartWidget::setMarkedRanges(std::vector<ShadedRange> ranges) {
  if (ranges.size() == marked_.size() &&
      std::equal(ranges.begin(), ranges.end(), marked_.begin(), [](const ShadedRange& a, const ShadedRange& b) {
        return a.from == b.from && a.to == b.to && a.colour == b.colour && a.name == b.name;
      })) {
    return;
  }
  marked_ = std::move(ranges);
  update();
}

void ChartWidget::paintMarkedRanges(QPainter& painter) const {
  const Layout& l = layout();
  if (!hasAxisData()) return;
  const QRect& plot = l.plot;
  const QFont font = pixelFont(kGothicFamily, 11);
  const QFontMetrics metrics(font);
  painter.save();
  painter.setClipRect(QRect(plot.left(), plot.top(), plot.width() + 1, plot.height() + 1));
  painter.setFont(font);
  for (const ShadedRange& range : marked_) {
    const double a = l.horizontal.map(range.from), b = l.horizontal.map(range.to);
    // A single temperature still gets a visible band of a few pixels.
    double left = std::min(a, b), right = std::max(a, b);
    if (right - left < 3) {
      const double centre = (left + right) / 2;
      left = centre - 1.5, right = centre + 1.5;
    }
    left = std::max<double>(left, plot.left());
    right = std::min<double>(right, plot.left() + plot.width());
    if (!(right > left)) continue;
    const QRectF r(left, plot.top(), right - left, plot.height());
    painter.fillRect(r, range.colour);
    painter.setPen(QPen(range.colour.darker(150), 1, Qt::DashLine));
    painter.drawLine(QPointF(left, plot.top()), QPointF(left, plot.top() + plot.height()));
    painter.drawLine(QPointF(right, plot.top()), QPointF(right, plot.top() + plot.height()));
    if (range.name.isEmpty()) continue;
    // The name near the foot of the range, on a pale ground: the regimes' names are at the top,
    // the degenerate range's at the very foot. Turned upwards in a narrow range.
    const int w = metrics.horizontalAdvance(range.name);
    const QColor ground(255, 255, 255, 200);
    painter.setPen(QColor(150, 20, 20));
    if (w + 4 <= r.width()) {
      const QRectF text(r.center().x() - w / 2.0 - 2, r.bottom() - 2 * metrics.height() - 6, w + 4, metrics.height());
      painter.fillRect(text, ground);
      painter.drawText(text, Qt::AlignCenter, range.name);
    } else if (w + metrics.height() + 10 <= r.height()) {
      painter.save();
      painter.translate(r.center().x(), r.bottom() - metrics.height() - 6 - w / 2.0);
      painter.rotate(-90);
      const QRectF text(-w / 2.0 - 2, -metrics.height() / 2.0, w + 4, metrics.height());
      painter.fillRect(text, ground);
      painter.drawText(text, Qt::AlignCenter, range.name);
      painter.restore();
    }
  }
  painter.restore();
}

}  // namespace npc
