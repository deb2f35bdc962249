// The chart's overlays (further lines with their own styles), its shaded ranges, the labels at
// the ends of the lines and the temperature axis: the teaching views, drawn by the same widget
// as the main line. With none of them in use the chart draws exactly as without them.
#include <QFontMetrics>
#include <QPainter>
#include <QPen>

#include <algorithm>
#include <cmath>

#include "ui/chart_widget.h"
#include "ui/fonts.h"

namespace npc {

namespace {

constexpr int kLabelGap = 4;  // between the plot and an end label
QFont endLabelFont() { return pixelFont(kGothicFamily, 12, true); }
QFont rangeNameFont() { return pixelFont(kGothicFamily, 11); }
const QColor kRangeNameColour(70, 70, 70);

}  // namespace

// ---- Overlays ---------------------------------------------------------------------------------

int ChartWidget::addOverlay(const OverlayStyle& style) {
  auto overlay = std::make_unique<Overlay>();
  overlay->style = style;
  overlays_.push_back(std::move(overlay));
  return overlayCount() - 1;
}

void ChartWidget::setOverlayStyle(int overlay, const OverlayStyle& style) {
  overlayAt(overlay).style = style;
  viewChanged();
}

void ChartWidget::setOverlayVisible(int overlay, bool visible) {
  Overlay& o = overlayAt(overlay);
  if (o.visible == visible) return;
  o.visible = visible;
  viewChanged();
}

void ChartWidget::addOverlayPoint(int overlay, double x, double y) {
  Overlay& o = overlayAt(overlay);
  const ChartSeries& s = o.series;
  const bool wasEmpty = s.empty();
  const double before[4] = {s.minX(), s.maxX(), s.minY(), s.maxY()};
  o.series.add(x, y);
  if (!o.visible) return;
  // The axes move only when the overlay's extremes do (or its end label appears).
  const bool moved = before[0] != s.minX() || before[1] != s.maxX() || before[2] != s.minY() || before[3] != s.maxY();
  if (wasEmpty || (o.style.widensAxes && moved)) {
    viewChanged();
  } else {
    update();
  }
}

void ChartWidget::clearOverlay(int overlay) {
  Overlay& o = overlayAt(overlay);
  if (o.series.empty()) return;
  o.series.clear();
  if (o.visible) viewChanged();
}

const std::vector<QPolygonF>& ChartWidget::overlayLinePieces(int overlay) const {
  static const std::vector<QPolygonF> kNone;
  const Overlay& o = *overlays_.at(static_cast<std::size_t>(overlay));
  if (!o.visible) return kNone;
  const Layout& l = layout();
  Overlay& cached = *overlays_[static_cast<std::size_t>(overlay)];
  LineCache& line = cached.line;
  if (line.seriesVersion != o.series.version() || line.settingsVersion != settingsVersion_ ||
      line.zoomVersion != zoomVersion_ || line.plot != l.plot || !(cached.vertical == l.vertical) ||
      !(cached.horizontal == l.horizontal)) {
    rebuildLine(o.series, line);
    cached.vertical = l.vertical;
    cached.horizontal = l.horizontal;
  }
  return line.pieces;
}

void ChartWidget::setShadedRanges(std::vector<ShadedRange> ranges) {
  shaded_ = std::move(ranges);
  update();
}

void ChartWidget::setBottomAxis(BottomAxis axis) {
  if (axis == bottomAxis_) return;
  bottomAxis_ = axis;
  // A zoomed range of the other axis means nothing on this one.
  zoomX_.reset();
  zoomY_.reset();
  ++zoomVersion_;
  resetZoomAction_->setEnabled(false);
  hideReadout();
  viewChanged();
}

void ChartWidget::viewChanged() {
  ++settingsVersion_;
  update();
}

bool ChartWidget::hasAxisData() const {
  if (!series_.empty()) return true;
  return std::any_of(overlays_.begin(), overlays_.end(), [this](const auto& o) { return widens(*o); });
}

void ChartWidget::dataExtremes(double& minX, double& maxX, double& minY, double& maxY) const {
  bool any = !series_.empty();
  for (const auto& o : overlays_) {
    if (!widens(*o)) continue;
    const ChartSeries& s = o->series;
    if (!any) {
      minX = s.minX(), maxX = s.maxX(), minY = s.minY(), maxY = s.maxY();
      any = true;
      continue;
    }
    minX = std::min(minX, s.minX());
    maxX = std::max(maxX, s.maxX());
    minY = std::min(minY, s.minY());
    maxY = std::max(maxY, s.maxY());
  }
}

// ---- Labels at the ends of the lines ----------------------------------------------------------

int ChartWidget::endLabelRoom() const {
  const QFontMetrics metrics(endLabelFont());
  int widest = -1;
  if (!settings_.lineEndLabel.isEmpty() && series_.size() >= 2) widest = metrics.horizontalAdvance(settings_.lineEndLabel);
  for (const auto& o : overlays_) {
    if (o->visible && !o->style.endLabel.isEmpty() && o->series.size() >= 2) {
      widest = std::max(widest, metrics.horizontalAdvance(o->style.endLabel));
    }
  }
  return widest < 0 ? 0 : widest + 2 * kLabelGap;
}

namespace {

// The right-hand end of a drawn line: its point farthest to the right within the plot.
std::optional<QPointF> rightHandEnd(const std::vector<QPolygonF>& pieces, const QRect& plot) {
  std::optional<QPointF> end;
  const double right = plot.left() + plot.width();
  for (const QPolygonF& piece : pieces) {
    for (const QPointF& p : piece) {
      if (p.x() > right + 0.5 || p.y() < plot.top() - 0.5 || p.y() > plot.top() + plot.height() + 0.5) continue;
      if (!end || p.x() > end->x()) end = p;
    }
  }
  return end;
}

}  // namespace

std::vector<ChartWidget::EndLabel> ChartWidget::endLabels() const {
  std::vector<EndLabel> labels;
  const QRect plot = plotRect();
  const QFontMetrics metrics(endLabelFont());
  std::vector<EndLabel> inside;
  const double plotRight = plot.left() + plot.width(), plotBottom = plot.top() + plot.height();
  const auto place = [&](const QString& text, const QColor& colour, const std::vector<QPolygonF>& pieces) {
    if (text.isEmpty()) return;
    const std::optional<QPointF> end = rightHandEnd(pieces, plot);
    if (!end) return;
    const double w = metrics.horizontalAdvance(text), h = metrics.height();
    if (end->x() >= plotRight - 1) {
      labels.push_back({text, colour, QRectF(plotRight + kLabelGap, end->y() - h / 2, w, h)});
      return;
    }
    // A line that leaves the plot at its top or bottom (ni below the densities' range): named
    // there, on the side of the plot it comes from.
    const double x = std::clamp(end->x() + kLabelGap, double(plot.left() + 1), plotRight - w - 1);
    const double y = std::clamp(end->y() - h / 2, double(plot.top() + 1), plotBottom - h - 1);
    inside.push_back({text, colour, QRectF(x, y, w, h)});
  };
  for (int i = 0; i < overlayCount(); ++i) place(overlays_[static_cast<std::size_t>(i)]->style.endLabel,
                                                 overlays_[static_cast<std::size_t>(i)]->style.colour, overlayLinePieces(i));
  place(settings_.lineEndLabel, settings_.lineColour, linePieces());
  if (labels.empty()) {
    labels.insert(labels.end(), inside.begin(), inside.end());
    return labels;
  }

  // Labels of lines that end close together are moved apart: top to bottom, each below the one
  // above, then back up from the plot's bottom edge where the last ones ran past it. Below that
  // edge, beside the plot, stands the bottom axis's last label (centred on the plot's right
  // edge): a line ending at the axis (Ev) is named just above it.
  std::stable_sort(labels.begin(), labels.end(), [](const EndLabel& a, const EndLabel& b) { return a.rect.center().y() < b.rect.center().y(); });
  for (std::size_t i = 0; i < labels.size(); ++i) {
    QRectF& r = labels[i].rect;
    r.moveTop(std::max(r.top(), i == 0 ? 0.0 : labels[i - 1].rect.bottom()));
  }
  double limit = plotBottom;
  for (std::size_t i = labels.size(); i-- > 0;) {
    QRectF& r = labels[i].rect;
    if (r.bottom() > limit) r.moveBottom(limit);
    limit = r.top();
  }
  labels.insert(labels.end(), inside.begin(), inside.end());
  return labels;
}

void ChartWidget::paintEndLabels(QPainter& painter) const {
  painter.setFont(endLabelFont());
  for (const EndLabel& label : endLabels()) {
    painter.setPen(label.colour);
    painter.drawText(label.rect, Qt::AlignLeft | Qt::AlignVCenter, label.text);
  }
}

// ---- Lines ------------------------------------------------------------------------------------

void ChartWidget::paintOverlayLines(QPainter& painter) const {
  const QRect& plot = layout().plot;
  painter.save();
  painter.setClipRect(QRect(plot.left(), plot.top(), plot.width() + 1, plot.height() + 1));
  for (int i = 0; i < overlayCount(); ++i) {
    const std::vector<QPolygonF>& pieces = overlayLinePieces(i);
    if (pieces.empty()) continue;
    const OverlayStyle& style = overlays_[static_cast<std::size_t>(i)]->style;
    painter.setPen(QPen(style.colour, style.width, style.penStyle, Qt::FlatCap, Qt::RoundJoin));
    for (const QPolygonF& piece : pieces) painter.drawPolyline(piece);
  }
  painter.restore();
}

// ---- Shaded ranges ----------------------------------------------------------------------------

namespace {

// The pixel columns a range covers within the plot; empty when none.
QRectF rangeRect(double fromPixel, double toPixel, const QRect& plot) {
  const double left = std::max<double>(std::min(fromPixel, toPixel), plot.left());
  const double right = std::min<double>(std::max(fromPixel, toPixel), plot.left() + plot.width());
  if (!(right > left)) return {};
  return QRectF(left, plot.top(), right - left, plot.height());
}

}  // namespace

void ChartWidget::paintShadedRanges(QPainter& painter) const {
  const Layout& l = layout();
  if (!hasAxisData()) return;
  // The solid ranges first, then the hatched ones over them: a hatch lets the shade it lies on
  // show through.
  for (const bool hatched : {false, true}) {
    for (const ShadedRange& range : shaded_) {
      if ((range.pattern != Qt::SolidPattern) != hatched) continue;
      const QRectF r = rangeRect(l.horizontal.map(range.from), l.horizontal.map(range.to), l.plot);
      if (!r.isEmpty()) painter.fillRect(r, QBrush(range.colour, range.pattern));
    }
  }
}

void ChartWidget::paintShadedRangeNames(QPainter& painter) const {
  const Layout& l = layout();
  if (!hasAxisData()) return;
  const QFont font = rangeNameFont();
  const QFontMetrics metrics(font);
  painter.save();
  painter.setFont(font);
  painter.setPen(kRangeNameColour);
  for (const ShadedRange& range : shaded_) {
    const QRectF r = rangeRect(l.horizontal.map(range.from), l.horizontal.map(range.to), l.plot);
    if (r.isEmpty() || range.name.isEmpty()) continue;
    const int w = metrics.horizontalAdvance(range.name);
    // A hatched range lies over solid ones, whose names are at the top: its own is at the bottom.
    const bool atTop = range.pattern == Qt::SolidPattern;
    // Each name on a pale ground of its own, so that a line passing under it does not cross
    // its letters.
    const QColor ground(255, 255, 255, 170);
    if (w + 4 <= r.width()) {
      // Across the top (or the bottom) of the range.
      const double y = atTop ? r.top() + 2 : r.bottom() - 2 - metrics.height();
      const QRectF text(r.center().x() - w / 2.0 - 2, y, w + 4, metrics.height());
      painter.fillRect(text, ground);
      painter.drawText(text, Qt::AlignCenter, range.name);
    } else if (metrics.height() + 2 <= r.width() && w + 4 <= r.height()) {
      // A narrow range: turned to read upwards, from the top of the plot down (or from the
      // bottom up).
      painter.save();
      painter.translate(r.center().x(), atTop ? r.top() + 2 + w / 2.0 : r.bottom() - 2 - w / 2.0);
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
