// The chart's overlays (further lines with their own styles), its shaded ranges, the labels at
// the ends of the lines and the temperature axis: the teaching views, drawn by the same widget
// as the main line. With none of them in use the chart draws exactly as without them.
#include <QFontMetrics>
#include <QPainter>
#include <QPen>
#include <QRegion>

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
  const int strip = rangeNameRoom();
  shaded_ = std::move(ranges);
  // The strip of the names above the plot comes and goes with them: the plot moves then.
  if (rangeNameRoom() != strip) {
    viewChanged();
  } else {
    update();
  }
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
  const QRect clip(plot.left(), plot.top(), plot.width() + 1, plot.height() + 1);
  for (int i = 0; i < overlayCount(); ++i) {
    const OverlayStyle& style = overlays_[static_cast<std::size_t>(i)]->style;
    if (style.marker != MarkerShape::None) {
      paintOverlayMarkers(painter, *overlays_[static_cast<std::size_t>(i)]);
      continue;
    }
    const std::vector<QPolygonF>& pieces = overlayLinePieces(i);
    if (pieces.empty()) continue;
    drawLinePieces(painter, pieces, QPen(style.colour, style.width, style.penStyle, Qt::FlatCap, Qt::RoundJoin), clip,
                   style.followsDashedRanges);
  }
}

void ChartWidget::setDashedRanges(std::vector<AxisRange> ranges) {
  if (ranges == dashed_) return;
  dashed_ = std::move(ranges);
  update();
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

void ChartWidget::drawLinePieces(QPainter& painter, const std::vector<QPolygonF>& pieces, QPen pen, const QRect& clip,
                                 bool followsDashedRanges) const {
  painter.save();
  QRegion dashed;
  if (followsDashedRanges) {
    const Layout& l = layout();
    for (const AxisRange& range : dashed_) {
      const QRectF r = rangeRect(l.horizontal.map(range.lower), l.horizontal.map(range.upper), clip);
      if (!r.isEmpty()) dashed += r.toAlignedRect();
    }
  }
  if (dashed.isEmpty()) {
    painter.setClipRect(clip);
    painter.setPen(pen);
    for (const QPolygonF& piece : pieces) painter.drawPolyline(piece);
    painter.restore();
    return;
  }
  // Solid outside the dashed ranges, dashed within them: one line whose style says where its
  // values stop being what the model was made for.
  const QRegion whole(clip);
  painter.setClipRegion(whole.subtracted(dashed));
  painter.setPen(pen);
  for (const QPolygonF& piece : pieces) painter.drawPolyline(piece);
  pen.setStyle(Qt::DashLine);
  painter.setClipRegion(whole.intersected(dashed));
  painter.setPen(pen);
  for (const QPolygonF& piece : pieces) painter.drawPolyline(piece);
  painter.restore();
}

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

int ChartWidget::rangeNameRoom() const {
  const bool named = std::any_of(shaded_.begin(), shaded_.end(), [](const ShadedRange& r) {
    return r.pattern == Qt::SolidPattern && !r.name.isEmpty();
  });
  if (!named || !hasAxisData()) return 0;
  return QFontMetrics(rangeNameFont()).height() + 2;
}

namespace {

// Moves the rectangles (in the order of their centres) apart along x so that none covers the next,
// then back inside [left, right] from the right-hand end.
void spreadAlong(std::vector<QRectF*>& rects, double left, double right, double gap) {
  std::stable_sort(rects.begin(), rects.end(), [](const QRectF* a, const QRectF* b) { return a->center().x() < b->center().x(); });
  double limit = left;
  for (QRectF* r : rects) {
    if (r->left() < limit) r->moveLeft(limit);
    limit = r->right() + gap;
  }
  limit = right;
  for (auto it = rects.rbegin(); it != rects.rend(); ++it) {
    if ((*it)->right() > limit) (*it)->moveRight(limit);
    limit = (*it)->left() - gap;
  }
}

}  // namespace

std::vector<ChartWidget::RangeLabel> ChartWidget::rangeLabels() const {
  std::vector<RangeLabel> labels;
  if (shaded_.empty() || !hasAxisData()) return labels;
  const Layout& l = layout();
  const QRect& plot = l.plot;
  const double plotRight = plot.left() + plot.width(), plotBottom = plot.top() + plot.height();
  const QFontMetrics metrics(rangeNameFont());
  const double h = metrics.height();
  // The solid ranges' names, across the strip above the plot: the full name where it fits over
  // its range, else the short one, centred on the range and moved aside where it would cover a
  // neighbour's. A reader finds every regime named, none set sideways, none over a curve.
  labels.reserve(2 * shaded_.size());
  for (const ShadedRange& range : shaded_) {
    if (range.pattern != Qt::SolidPattern || range.name.isEmpty()) continue;
    const QRectF r = rangeRect(l.horizontal.map(range.from), l.horizontal.map(range.to), plot);
    if (r.isEmpty()) continue;
    const bool full = metrics.horizontalAdvance(range.name) + 4 <= r.width() || range.shortName.isEmpty();
    const QString& text = full ? range.name : range.shortName;
    const double w = metrics.horizontalAdvance(text) + 4;
    labels.push_back({text, QRectF(r.center().x() - w / 2, plot.top() - h - 1, w, h)});
  }
  std::vector<QRectF*> strip;
  for (RangeLabel& label : labels) strip.push_back(&label.rect);
  spreadAlong(strip, plot.left(), plotRight, 2);

  // Inside the plot at its foot: a hatched range's name, centred on the part of it shown, and the
  // temperature at each border, centred on it; a text that would cover one placed before it, or
  // a line's end label in the plot (ni's, where ni leaves through the foot), goes a row up.
  std::vector<QRectF> taken;
  for (const EndLabel& label : endLabels()) {
    if (label.rect.left() < plotRight) taken.push_back(label.rect);
  }
  const auto placeAtFoot = [&](const QString& text, double centre, bool border) {
    const double w = metrics.horizontalAdvance(text) + 4;
    const double x = std::clamp(centre - w / 2, double(plot.left() + 1), plotRight - w - 1);
    QRectF rect(x, plotBottom - 2 - h, w, h);
    for (bool moved = true; moved && rect.top() > plot.top();) {
      moved = false;
      for (const QRectF& other : taken) {
        if (other.intersects(rect)) {
          rect.moveBottom(other.top());
          moved = true;
        }
      }
    }
    taken.push_back(rect);
    labels.push_back({text, rect, border});
  };
  for (const ShadedRange& range : shaded_) {
    if (range.pattern == Qt::SolidPattern || range.name.isEmpty()) continue;
    const QRectF r = rangeRect(l.horizontal.map(range.from), l.horizontal.map(range.to), plot);
    if (!r.isEmpty()) placeAtFoot(range.name, r.center().x(), false);
  }
  for (const ShadedRange& range : shaded_) {
    if (range.fromBorderText.isEmpty()) continue;
    const double x = l.horizontal.map(range.from);
    if (x > plot.left() + 0.5 && x < plotRight - 0.5) placeAtFoot(range.fromBorderText, x, true);
  }
  return labels;
}

void ChartWidget::paintShadedRangeNames(QPainter& painter) const {
  const Layout& l = layout();
  const std::vector<RangeLabel> labels = rangeLabels();
  if (labels.empty()) return;
  painter.save();
  painter.setFont(rangeNameFont());
  for (const RangeLabel& label : labels) {
    if (label.rect.bottom() > l.plot.top()) {
      // Inside the plot, each text on a pale ground of its own, so that a line passing under it
      // does not cross its letters.
      painter.fillRect(label.rect, QColor(255, 255, 255, 200));
    }
    painter.setPen(kRangeNameColour);
    painter.drawText(label.rect, Qt::AlignCenter, label.text);
  }
  painter.restore();
}

}  // namespace npc
