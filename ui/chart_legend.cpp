// The chart's legend: which line is which once the chart draws more than its own line with
// names (the held comparison sets, the two ionised fractions). It goes to the corner of the plot
// where it covers the fewest points of the lines and none of the names of the shaded ranges.
#include <QFontMetrics>
#include <QPainter>
#include <QPen>

#include <QLineF>

#include <algorithm>
#include <array>

#include "ui/chart_widget.h"
#include "ui/fonts.h"

namespace npc {

namespace {

QFont legendFont() { return pixelFont(kGothicFamily, 10); }

// Whether the segment a-b crosses the rectangle or lies in it.
bool crosses(const QPointF& a, const QPointF& b, const QRectF& r) {
  if (std::max(a.x(), b.x()) < r.left() || std::min(a.x(), b.x()) > r.right() || std::max(a.y(), b.y()) < r.top() ||
      std::min(a.y(), b.y()) > r.bottom()) {
    return false;
  }
  if (r.contains(a) || r.contains(b)) return true;
  const QLineF segment(a, b);
  const QLineF edges[4] = {{r.topLeft(), r.topRight()}, {r.topRight(), r.bottomRight()},
                           {r.bottomRight(), r.bottomLeft()}, {r.bottomLeft(), r.topLeft()}};
  for (const QLineF& edge : edges) {
    if (segment.intersects(edge, nullptr) == QLineF::BoundedIntersection) return true;
  }
  return false;
}
constexpr int kPadding = 3;
constexpr int kSampleLength = 18;  // of the line drawn before each entry
constexpr int kInset = 4;          // between the legend and the plot's frame

}  // namespace

std::vector<ChartWidget::LegendEntry> ChartWidget::legendEntries() const {
  std::vector<const OverlayStyle*> named;
  for (const auto& o : overlays_) {
    if (o->visible && !o->series.empty() && !o->style.legendLabel.isEmpty()) named.push_back(&o->style);
  }
  std::stable_sort(named.begin(), named.end(),
                   [](const OverlayStyle* a, const OverlayStyle* b) { return a->legendRank < b->legendRank; });
  std::vector<LegendEntry> entries;
  for (const OverlayStyle* style : named) entries.push_back({style->legendLabel, style->colour, style->width, style->penStyle});
  if (entries.empty()) return entries;
  // The main line first, above the lines it is compared with.
  if (!settings_.legendLabel.isEmpty() && !series_.empty()) {
    entries.insert(entries.begin(), {settings_.legendLabel, settings_.lineColour, 2, Qt::SolidLine});
  }
  return entries;
}

QRect ChartWidget::legendRect() const {
  const std::vector<LegendEntry> entries = legendEntries();
  if (entries.empty()) return {};
  const QRect plot = plotRect();
  const QFontMetrics metrics(legendFont());
  int textWidth = 0;
  for (const LegendEntry& e : entries) textWidth = std::max(textWidth, metrics.horizontalAdvance(e.text));
  // Long names are shortened rather than let the legend cover most of the plot.
  const int widest = std::max(40, plot.width() * 3 / 4 - kSampleLength - 3 * kPadding);
  const int w = std::min(textWidth, widest) + kSampleLength + 3 * kPadding;
  const int h = static_cast<int>(entries.size()) * metrics.height() + 2 * kPadding;
  const int left = plot.left() + kInset, right = plot.left() + plot.width() - kInset - w;
  const int top = plot.top() + kInset, bottom = plot.top() + plot.height() - kInset - h;
  // Places on a grid of five by five over the plot, the corners first: of places that cover as
  // much, a corner is the one a reader looks for.
  std::vector<QRect> corners = {QRect(right, top, w, h), QRect(left, top, w, h), QRect(right, bottom, w, h),
                                QRect(left, bottom, w, h)};
  for (int row = 0; row <= 4; ++row) {
    for (int column = 0; column <= 4; ++column) {
      if ((row == 0 || row == 4) && (column == 0 || column == 4)) continue;
      corners.emplace_back(left + (right - left) * column / 4, top + (bottom - top) * row / 4, w, h);
    }
  }

  // What each place would cover: the segments of the drawn lines and, far worse, a range's name.
  std::vector<const std::vector<QPolygonF>*> lines = {&linePieces()};
  for (int i = 0; i < overlayCount(); ++i) lines.push_back(&overlayLinePieces(i));
  const Layout& l = layout();
  const QFontMetrics nameMetrics(pixelFont(kGothicFamily, 11));
  std::size_t best = 0;
  long bestCost = -1;
  for (std::size_t c = 0; c < corners.size(); ++c) {
    const QRectF r = corners[c];
    long cost = 0;
    for (const auto* pieces : lines) {
      for (const QPolygonF& piece : *pieces) {
        for (qsizetype i = 0; i + 1 < piece.size(); ++i) cost += crosses(piece[i], piece[i + 1], r);
      }
    }
    for (const ShadedRange& range : shaded_) {
      const double a = l.horizontal.map(range.from), b = l.horizontal.map(range.to);
      const QRectF name(std::min(a, b), plot.top(), std::abs(b - a), nameMetrics.height() + 2);
      if (!range.name.isEmpty() && name.intersects(r)) cost += 100000;
    }
    if (bestCost < 0 || cost < bestCost) {
      bestCost = cost;
      best = c;
    }
  }
  return corners[best];
}

void ChartWidget::paintLegend(QPainter& painter) const {
  const std::vector<LegendEntry> entries = legendEntries();
  if (entries.empty()) return;
  const QRect box = legendRect();
  const QFont font = legendFont();
  const QFontMetrics metrics(font);
  painter.save();
  painter.setPen(QPen(QColor(128, 128, 128), 1));
  painter.setBrush(QColor(255, 255, 255, 225));
  painter.drawRect(box);
  painter.setFont(font);
  const int textLeft = box.left() + 2 * kPadding + kSampleLength;
  const int textWidth = box.right() - kPadding - textLeft;
  int y = box.top() + kPadding;
  for (const LegendEntry& e : entries) {
    const int middle = y + metrics.height() / 2;
    painter.setPen(QPen(e.colour, e.width, e.penStyle, Qt::FlatCap));
    painter.drawLine(box.left() + kPadding, middle, box.left() + kPadding + kSampleLength, middle);
    painter.setPen(Qt::black);
    painter.drawText(QRect(textLeft, y, textWidth + 1, metrics.height()), Qt::AlignLeft | Qt::AlignVCenter,
                     metrics.elidedText(e.text, Qt::ElideRight, textWidth + 1));
    y += metrics.height();
  }
  painter.restore();
}

}  // namespace npc
