// The chart's legend: which line is which once the chart draws more than its own line with
// names (the held comparison sets, the two ionised fractions). Every entry is written in full,
// wrapped onto further lines where it is long. On a chart wide enough it stands beside the plot;
// else it goes to the place over the plot where it covers the fewest points of the lines and none
// of the texts written in the plot (the end labels, the ranges' names and border temperatures).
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
constexpr int kSampleLength = 22;  // of the line drawn before each entry: long enough for a dash-dot
constexpr int kInset = 4;          // between the legend and the plot's frame
// What covering a text costs against covering one segment of a line: a covered name is lost, a
// covered stretch of a line is read on either side of the legend.
constexpr long kTextCost = 100000;

// An entry's text in lines of at most `width` pixels, broken at blanks only (a number and its
// unit are joined by a no-break space, so never parted). A word wider than that is a line of its
// own, never cut.
QStringList wrapped(const QString& text, const QFontMetrics& metrics, int width) {
  QStringList lines;
  QString line;
  for (const QString& word : text.split(QLatin1Char(' '), Qt::SkipEmptyParts)) {
    const QString longer = line.isEmpty() ? word : line + QLatin1Char(' ') + word;
    if (!line.isEmpty() && metrics.horizontalAdvance(longer) > width) {
      lines.push_back(line);
      line = word;
    } else {
      line = longer;
    }
  }
  if (!line.isEmpty() || lines.isEmpty()) lines.push_back(line);
  return lines;
}

}  // namespace

std::vector<ChartWidget::LegendEntry> ChartWidget::legendEntries() const {
  std::vector<const OverlayStyle*> named;
  for (const auto& o : overlays_) {
    if (o->visible && !o->series.empty() && !o->style.legendLabel.isEmpty()) named.push_back(&o->style);
  }
  std::stable_sort(named.begin(), named.end(),
                   [](const OverlayStyle* a, const OverlayStyle* b) { return a->legendRank < b->legendRank; });
  std::vector<LegendEntry> entries;
  for (const OverlayStyle* style : named) {
    entries.push_back({style->legendLabel, style->colour, style->width, style->penStyle, style->marker});
  }
  if (entries.empty()) return entries;
  // The main line first, above the lines it is compared with.
  if (!settings_.legendLabel.isEmpty() && !series_.empty()) {
    entries.insert(entries.begin(), {settings_.legendLabel, settings_.lineColour, 2, Qt::SolidLine});
  }
  return entries;
}

bool ChartWidget::legendBeside() const { return width() >= kLegendBesideWidth && !legendEntries().empty(); }

int ChartWidget::legendTextWidth() const {
  // Beside the plot: a fifth of the chart, so that the plot keeps most of it. Over the plot: at
  // most three quarters of the plot's width, longer entries taking a further line.
  if (width() >= kLegendBesideWidth) return std::clamp(width() / 5, 140, 320);
  return std::max(60, plotRect().width() * 3 / 4 - kSampleLength - 3 * kPadding);
}

QSize ChartWidget::legendSize(const std::vector<LegendEntry>& entries, int textWidth, std::vector<QStringList>* lines) const {
  const QFontMetrics metrics(legendFont());
  int widest = 0, count = 0;
  for (const LegendEntry& e : entries) {
    const QStringList entryLines = wrapped(e.text, metrics, textWidth);
    for (const QString& line : entryLines) widest = std::max(widest, metrics.horizontalAdvance(line));
    count += static_cast<int>(entryLines.size());
    if (lines) lines->push_back(entryLines);
  }
  return {widest + kSampleLength + 3 * kPadding + 1, count * metrics.height() + 2 * kPadding};
}

int ChartWidget::legendBesideRoom() const {
  if (!legendBeside()) return 0;
  return legendSize(legendEntries(), legendTextWidth()).width() + 2 * kInset;
}

QMargins ChartWidget::teachingViewsRoom() const {
  return QMargins(0, rangeNameRoom(), endLabelRoom() + legendBesideRoom(), 0);
}

QRect ChartWidget::legendRect() const {
  const std::vector<LegendEntry> entries = legendEntries();
  if (entries.empty()) return {};
  const QRect plot = plotRect();
  const QSize size = legendSize(entries, legendTextWidth());
  const int w = size.width(), h = size.height();
  if (legendBeside()) {
    // Right of the end labels, level with the plot's top.
    return QRect(plot.left() + plot.width() + endLabelRoom() + kInset, plot.top(), w, h);
  }
  const int left = plot.left() + kInset, right = std::max(left, plot.left() + plot.width() - kInset - w);
  const int top = plot.top() + kInset, bottom = std::max(top, plot.top() + plot.height() - kInset - h);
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

  // What each place would cover: the segments of the drawn lines and, far worse, a text.
  std::vector<const std::vector<QPolygonF>*> lines = {&linePieces()};
  for (int i = 0; i < overlayCount(); ++i) lines.push_back(&overlayLinePieces(i));
  std::vector<QRectF> texts;
  for (const EndLabel& label : endLabels()) texts.push_back(label.rect);
  for (const RangeLabel& label : rangeLabels()) texts.push_back(label.rect);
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
    for (const QRectF& text : texts) {
      if (text.intersects(r)) cost += kTextCost;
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
  std::vector<QStringList> lines;
  legendSize(entries, legendTextWidth(), &lines);
  const QFont font = legendFont();
  const QFontMetrics metrics(font);
  painter.save();
  painter.setPen(QPen(QColor(128, 128, 128), 1));
  painter.setBrush(QColor(255, 255, 255, 225));
  painter.drawRect(box);
  painter.setFont(font);
  const int textLeft = box.left() + 2 * kPadding + kSampleLength;
  int y = box.top() + kPadding;
  for (std::size_t i = 0; i < entries.size(); ++i) {
    const LegendEntry& e = entries[i];
    const int middle = y + metrics.height() / 2;
    if (e.marker != MarkerShape::None) {
      paintMarker(painter, e.marker, QPointF(box.left() + kPadding + kSampleLength / 2.0, middle), 7, e.colour, e.width);
    } else {
      painter.setPen(QPen(e.colour, e.width, e.penStyle, Qt::FlatCap));
      painter.drawLine(box.left() + kPadding, middle, box.left() + kPadding + kSampleLength, middle);
    }
    painter.setPen(Qt::black);
    for (const QString& line : lines[i]) {
      painter.drawText(QRect(textLeft, y, box.right() - textLeft + 1, metrics.height()), Qt::AlignLeft | Qt::AlignVCenter,
                       line);
      y += metrics.height();
    }
  }
  painter.restore();
}

}  // namespace npc
