#include "ui/chart_widget.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QFontMetrics>
#include <QImage>
#include <QLinearGradient>
#include <QMenu>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QPen>

#include <algorithm>
#include <cmath>

#include "numbers/number_text.h"
#include "session/messages.h"
#include "ui/chart_line_summary.h"
#include "ui/fonts.h"

namespace npc {

namespace {

// The colours of what every chart draws alike: the frame, the grid, the readout.
const QColor kBlack(0, 0, 0);
const QColor kGridGrey(128, 128, 128);

}  // namespace

// ---------------------------------------------------------------------------------------------
// Settings and points

ChartWidget::ChartWidget(QWidget* parent) : QWidget(parent), lineSummary_(std::make_unique<ChartLineSummary>()) {
  setAttribute(Qt::WA_OpaquePaintEvent);  // the gradient covers every pixel
  setMouseTracking(true);                  // the readout follows the pointer
  setSettings(settingsForChart(1));
  resize(sizeHint());

  contextMenu_ = new QMenu(this);
  QAction* save = contextMenu_->addAction(QString::fromStdString(savePictureCommandText()));
  connect(save, &QAction::triggered, this, &ChartWidget::saveImageRequested);
  QAction* copy = contextMenu_->addAction(tr("画像をコピー"));
  connect(copy, &QAction::triggered, this, [this] { copyImageToClipboard(); });
  contextMenu_->addSeparator();
  resetZoomAction_ = contextMenu_->addAction(tr("全体表示"));
  connect(resetZoomAction_, &QAction::triggered, this, &ChartWidget::resetZoom);
  resetZoomAction_->setEnabled(false);
}

void ChartWidget::setSettings(const ChartSettings& settings) {
  settings_ = settings;
  series_.setKeepsLogarithms(settings.leftAxisScale == AxisScale::Logarithmic);
  ++settingsVersion_;
  update();
}

void ChartWidget::addPoint(double x, double y) {
  series_.add(x, y);
  update();
}

ChartWidget::~ChartWidget() = default;

ChartSettings ChartWidget::settingsForChart(int chartNumber) { return npc::settingsForChart(chartNumber); }

void ChartWidget::addPoints(std::span<const QPointF> points) {
  series_.add(points);
  if (!points.empty()) update();
}

void ChartWidget::setLiveLine(bool live) {
  if (live == liveLine_) return;
  liveLine_ = live;
  line_.seriesVersion = ~std::uint64_t{0};  // drawn again the other way
  update();
}

void ChartWidget::clearSeries() {
  series_.clear();
  resetZoom();
  hideReadout();
  update();
}

// ---------------------------------------------------------------------------------------------
// Layout: the title's and the foot's rows, the plot, the axes' mappings and labels

QRect ChartWidget::plotRect() const { return layout().plot; }
std::vector<AxisLabel> ChartWidget::leftAxisLabels() const { return layout().left; }
std::vector<AxisLabel> ChartWidget::bottomAxisLabels() const { return layout().bottom; }

QPointF ChartWidget::mapToPixels(double x, double y) const {
  const Layout& l = layout();
  return {l.horizontal.map(x), l.vertical.map(y)};
}

const ChartWidget::Layout& ChartWidget::layout() const {
  if (layout_.seriesVersion != series_.version() || layout_.settingsVersion != settingsVersion_ ||
      layout_.zoomVersion != zoomVersion_ || layout_.size != size()) {
    rebuildLayout();
  }
  return layout_;
}

namespace {
constexpr int kMargin = 6;
constexpr int kGap = 4;
constexpr int kTick = 4;
// The room inside the frame, above and below the lines, that a chart taller than its starting
// size keeps: a line at the top or bottom of its range (EF reaching Ec, NA-/NA at 1) would
// otherwise run along the frame and vanish into it. It grows a pixel for every pixel of height
// above the starting size, so that the starting size draws exactly as it always has.
constexpr int kInnerRoom = 6;
}  // namespace

int ChartWidget::innerRoom() const { return std::clamp(height() - sizeHint().height(), 0, kInnerRoom); }

void ChartWidget::rebuildLayout() const {
  Layout& l = layout_;
  l.seriesVersion = series_.version();
  l.settingsVersion = settingsVersion_;
  l.zoomVersion = zoomVersion_;
  l.size = size();

  const QFontMetrics titleMetrics(settings_.titleFont);
  const QFontMetrics axisTitleMetrics(chartAxisTitleFont());
  const QFontMetrics labelMetrics(chartAxisLabelFont());
  const int labelHeight = labelMetrics.height();

  // Rows from the top: title, plot; from the bottom: foot, bottom labels, ticks.
  l.titleTop = kMargin;
  const int titleHeight = (settings_.title.isEmpty() ? 0 : titleMetrics.height()) +
                          (settings_.subtitle.isEmpty() ? 0 : QFontMetrics(chartSubtitleFont()).height());
  l.footTop = height() - kMargin - axisTitleMetrics.height();
  const QMargins teachingRoom = teachingViewsRoom();
  const int plotTop = l.titleTop + titleHeight + kGap + labelHeight / 2 + teachingRoom.top();
  const int plotBottom = std::max(plotTop + 1, l.footTop - kGap - labelHeight - kGap - kTick);

  const bool hasData = hasAxisData();
  double dataMinX = series_.minX(), dataMaxX = series_.maxX(), dataMinY = series_.minY(), dataMaxY = series_.maxY();
  if (!overlays_.empty()) dataExtremes(dataMinX, dataMaxX, dataMinY, dataMaxY);
  if (settings_.fixedLeftRange) {
    dataMinY = settings_.fixedLeftRange->lower;
    dataMaxY = settings_.fixedLeftRange->upper;
  }

  // Left axis: its labels decide how wide the label column is.
  VerticalMapping& v = l.vertical;
  l.left.clear();
  if (hasData) {
    // A zoomed axis runs over its range; the lower end of a logarithmic one is always positive.
    const double min = zoomY_ ? zoomY_->lower : dataMinY;
    const double max = zoomY_ ? zoomY_->upper : dataMaxY;
    const VerticalMapping exact = VerticalMapping::over(settings_.leftAxisScale, min, max, plotTop, plotBottom);
    // The automatic range keeps room inside the frame; a zoomed one is the range asked for.
    // The labels then run over the widened range (a power of ten just above the data shows).
    v = zoomY_ ? exact : exact.widenedBy(innerRoom());
    const bool widened = !(v == exact);
    const double labelsFrom = widened ? v.lowerEnd : min, labelsTo = widened ? v.upperEnd : max;
    if (v.scale == AxisScale::Logarithmic) {
      l.left = logarithmicAxisLabels(v, labelsFrom, labelsTo, settings_.leftLabelPattern, labelHeight);
    } else {
      l.left = linearAxisLabels(labelsFrom, labelsTo, plotBottom, plotTop, settings_.leftLabelPattern,
                                [&](const QString&) { return double(labelHeight); }, kGap);
    }
  } else {
    v = VerticalMapping::withoutData(settings_.leftAxisScale, plotTop, plotBottom);
  }
  int leftLabelWidth = 0;
  for (const AxisLabel& label : l.left) leftLabelWidth = std::max(leftLabelWidth, labelMetrics.horizontalAdvance(label.text));

  l.axisTitleCentreX = kMargin + axisTitleMetrics.height() / 2;
  const int plotLeft = kMargin + axisTitleMetrics.height() + kGap + std::max(leftLabelWidth, 8) + kGap + kTick;
  // On the temperature axis the largest 1000/T is the lowest temperature.
  const bool temperatureAxis = bottomAxis_ == BottomAxis::Temperature;
  const double xMin = zoomX_ ? zoomX_->lower : temperatureAxis ? 1000.0 / dataMaxX : dataMinX;
  const double xMax = zoomX_ ? zoomX_->upper : temperatureAxis ? 1000.0 / dataMinX : dataMaxX;
  // Room on the right for half of the last bottom label, which is centred on the right edge.
  int rightRoom = 8;
  if (hasData) {
    const QString last = QString::fromStdString(formatPattern(kBottomLabelPattern, xMax));
    rightRoom = std::max(rightRoom, labelMetrics.horizontalAdvance(last) / 2 + 2);
  }
  rightRoom = std::max(rightRoom, teachingRoom.right());
  const int plotRight = std::max(plotLeft + 1, width() - kMargin - rightRoom);
  l.plot = QRect(plotLeft, plotTop, plotRight - plotLeft, plotBottom - plotTop);

  HorizontalMapping& h = l.horizontal;
  l.bottom.clear();
  if (hasData) {
    h = HorizontalMapping::over(bottomAxis_, xMin, xMax, plotLeft, plotRight);
    l.bottom = linearAxisLabels(h.min, h.max, plotLeft, plotRight, kBottomLabelPattern,
                                [&](const QString& text) { return double(labelMetrics.horizontalAdvance(text)); },
                                2 * kGap);
  } else {
    h = HorizontalMapping::withoutData(bottomAxis_, plotLeft, plotRight);
  }
}

// ---------------------------------------------------------------------------------------------
// Zoom

AxisRange ChartWidget::bottomAxisRange() const {
  const HorizontalMapping& h = layout().horizontal;
  return {h.min, h.max};
}

AxisRange ChartWidget::leftAxisRange() const {
  const VerticalMapping& v = layout().vertical;
  return {v.lowerEnd, v.upperEnd};
}

bool ChartWidget::zoomToPixels(QPointF corner, QPointF oppositeCorner) {
  const Layout& l = layout();
  if (!hasAxisData()) return false;
  // The rectangle's sides, kept within the plot.
  const HorizontalMapping& h = l.horizontal;
  const VerticalMapping& v = l.vertical;
  const double left = std::clamp(std::min(corner.x(), oppositeCorner.x()), h.left, h.right);
  const double right = std::clamp(std::max(corner.x(), oppositeCorner.x()), h.left, h.right);
  const double top = std::clamp(std::min(corner.y(), oppositeCorner.y()), v.top, v.bottom);
  const double bottom = std::clamp(std::max(corner.y(), oppositeCorner.y()), v.top, v.bottom);
  if (right - left < kSmallestZoomDrag || bottom - top < kSmallestZoomDrag) return false;

  std::optional<AxisRange> x = zoomX_, y = zoomY_;
  const auto xLower = h.valueAt(left), xUpper = h.valueAt(right);
  if (xLower && xUpper && isZoomableRange({*xLower, *xUpper})) x = AxisRange{*xLower, *xUpper};
  const auto yLower = v.valueAt(bottom), yUpper = v.valueAt(top);
  if (yLower && yUpper && isZoomableRange({*yLower, *yUpper})) y = AxisRange{*yLower, *yUpper};
  if (x == zoomX_ && y == zoomY_) return false;
  setZoom(x, y);
  return true;
}

void ChartWidget::chooseSlopeRange(double fromPixel, double toPixel) {
  const Layout& l = layout();
  if (!hasAxisData() || std::fabs(toPixel - fromPixel) < kSmallestZoomDrag) return;
  const HorizontalMapping& h = l.horizontal;
  const auto from = h.valueAt(std::clamp(std::min(fromPixel, toPixel), h.left, h.right));
  const auto to = h.valueAt(std::clamp(std::max(fromPixel, toPixel), h.left, h.right));
  if (!from || !to) return;
  // The axis shows T itself, or 1000/T.
  const double T1 = h.temperature ? *from : 1000 / *from;
  const double T2 = h.temperature ? *to : 1000 / *to;
  if (!(T1 > 0) || !(T2 > 0) || !std::isfinite(T1) || !std::isfinite(T2)) return;
  emit slopeRangeChosen(std::min(T1, T2), std::max(T1, T2));
}

void ChartWidget::setZoom(std::optional<AxisRange> bottom, std::optional<AxisRange> left) {
  if (bottom && !isZoomableRange(*bottom)) bottom.reset();
  if (left && !isZoomableRange(*left)) left.reset();
  if (left && settings_.leftAxisScale == AxisScale::Logarithmic) {
    if (left->lower > 0) {
      left = atLeastOneDecade(*left);
    } else {
      left.reset();  // nothing at or below zero has a place on a logarithmic axis
    }
  }
  zoomX_ = bottom;
  zoomY_ = left;
  ++zoomVersion_;
  resetZoomAction_->setEnabled(isZoomed());
  hideReadout();
  update();
}

void ChartWidget::resetZoom() {
  if (!isZoomed()) return;
  setZoom(std::nullopt, std::nullopt);
}

// ---------------------------------------------------------------------------------------------
// Mouse

void ChartWidget::mousePressEvent(QMouseEvent* event) {
  if (event->button() != Qt::LeftButton) {
    QWidget::mousePressEvent(event);
    return;
  }
  dragStart_ = event->position();
  dragCurrent_ = *dragStart_;
  slopeDrag_ = (event->modifiers() & Qt::ShiftModifier) != 0;
  hideReadout();
}

void ChartWidget::mouseMoveEvent(QMouseEvent* event) {
  if (dragStart_) {
    dragCurrent_ = event->position();
    update();
    return;
  }
  showReadoutAt(event->position());
}

void ChartWidget::mouseReleaseEvent(QMouseEvent* event) {
  if (event->button() != Qt::LeftButton || !dragStart_) {
    QWidget::mouseReleaseEvent(event);
    return;
  }
  const QPointF start = *dragStart_;
  dragStart_.reset();
  if (slopeDrag_) {
    slopeDrag_ = false;
    chooseSlopeRange(start.x(), event->position().x());
    update();
    return;
  }
  zoomToPixels(start, event->position());  // a click or a tiny drag changes nothing
  update();
  showReadoutAt(event->position());
}

void ChartWidget::mouseDoubleClickEvent(QMouseEvent* event) {
  if (event->button() != Qt::LeftButton) {
    QWidget::mouseDoubleClickEvent(event);
    return;
  }
  dragStart_.reset();
  resetZoom();
}

void ChartWidget::leaveEvent(QEvent* event) {
  hideReadout();
  QWidget::leaveEvent(event);
}

void ChartWidget::contextMenuEvent(QContextMenuEvent* event) {
  dragStart_.reset();
  hideReadout();
  resetZoomAction_->setEnabled(isZoomed());
  contextMenu_->popup(event->globalPos());
}

QImage ChartWidget::picture(int scale) const {
  scale = std::max(scale, 1);
  QImage image(size() * scale, QImage::Format_ARGB32_Premultiplied);
  image.setDevicePixelRatio(scale);
  QPainter painter(&image);
  paintChart(painter);
  painter.end();
  return image;
}

void ChartWidget::copyImageToClipboard() const {
  // As sharp as the screen shows it.
  QApplication::clipboard()->setImage(picture(static_cast<int>(std::ceil(devicePixelRatioF()))));
}

// ---------------------------------------------------------------------------------------------
// Painting

void ChartWidget::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  paintChart(painter);
  paintDragAndReadout(painter);
}

void ChartWidget::paintDragAndReadout(QPainter& painter) const {
  if (dragStart_) {
    // The rectangle being dragged, within the plot; a range of temperatures takes its height.
    const QRect& plot = layout().plot;
    const QRectF r = slopeDrag_ ? QRectF(QPointF(dragStart_->x(), plot.top()), QPointF(dragCurrent_.x(), plot.bottom()))
                                      .normalized()
                                      .intersected(QRectF(plot))
                                : QRectF(*dragStart_, dragCurrent_).normalized().intersected(QRectF(plot));
    painter.setPen(QPen(kBlack, 1, Qt::DashLine));
    painter.setBrush(QColor(0, 0, 0, 24));
    painter.drawRect(r);
  }
  const std::optional<std::size_t> shown = shownReadout();
  if (!shown) return;
  const ChartSeries::Point& p = series_[*shown];
  const QPointF at = mapToPixels(p.x, p.y);
  painter.setRenderHint(QPainter::Antialiasing);
  painter.setPen(QPen(kBlack, 1));
  painter.setBrush(settings_.lineColour);
  painter.drawEllipse(at, 4, 4);

  // The text in a box beside the pointer, turned to the other side where the chart ends.
  const QFont font = pixelFont(kGothicFamily, 12);
  const QFontMetrics metrics(font);
  const QString text = readoutText(*shown);
  const QRect textRect = metrics.boundingRect(QRect(0, 0, 1000, 1000), Qt::AlignLeft | Qt::AlignTop, text);
  constexpr int kPadding = 4, kOffset = 14;
  QRect box(0, 0, textRect.width() + 2 * kPadding, textRect.height() + 2 * kPadding);
  const QPoint pointer = readout_->pointer.toPoint();
  box.moveTopLeft(pointer + QPoint(kOffset, kOffset));
  if (box.right() >= width()) box.moveRight(pointer.x() - kOffset);
  if (box.bottom() >= height()) box.moveBottom(pointer.y() - kOffset);
  box.moveLeft(std::max(0, box.left()));
  box.moveTop(std::max(0, box.top()));
  painter.setRenderHint(QPainter::Antialiasing, false);
  painter.setPen(QPen(kGridGrey, 1));
  painter.setBrush(QColor(255, 255, 255, 235));
  painter.drawRect(box);
  painter.setFont(font);
  painter.setPen(kBlack);
  painter.drawText(box.adjusted(kPadding, kPadding, -kPadding, -kPadding), Qt::AlignLeft | Qt::AlignTop, text);
}

void ChartWidget::paintChart(QPainter& painter) const {
  const Layout& l = layout();
  const std::vector<QPolygonF>& pieces = linePieces();
  painter.save();

  // Background: a vertical blend from the end colour at the top edge to white at the bottom.
  QLinearGradient gradient(0, 0, 0, height());
  gradient.setColorAt(0, settings_.gradientEndColour);
  gradient.setColorAt(1, Qt::white);
  painter.fillRect(rect(), gradient);

  painter.setRenderHint(QPainter::TextAntialiasing);

  // Title, centred over the chart.
  if (!settings_.title.isEmpty()) {
    painter.setFont(settings_.titleFont);
    painter.setPen(settings_.titleColour);
    const QFontMetrics m(settings_.titleFont);
    painter.drawText(QRect(0, l.titleTop, width(), m.height()), Qt::AlignHCenter | Qt::AlignTop,
                     settings_.title);
  }
  if (!settings_.subtitle.isEmpty()) {
    const int top = l.titleTop + (settings_.title.isEmpty() ? 0 : QFontMetrics(settings_.titleFont).height());
    painter.setFont(chartSubtitleFont());
    painter.setPen(settings_.titleColour);
    painter.drawText(QRect(0, top, width(), QFontMetrics(chartSubtitleFont()).height()), Qt::AlignHCenter | Qt::AlignTop,
                     settings_.subtitle);
  }

  // Foot, centred under the plot; it names the bottom axis.
  painter.setFont(chartAxisTitleFont());
  painter.setPen(kBlack);
  {
    const QFontMetrics m(chartAxisTitleFont());
    const int centre = l.plot.center().x();
    const QString foot = chartFootText(bottomAxis_);
    const int w = m.horizontalAdvance(foot) + 4;
    painter.drawText(QRect(centre - w / 2, l.footTop, w, m.height()), Qt::AlignHCenter | Qt::AlignTop, foot);
    // Left-axis title, turned to read upwards, centred on the plot's height.
    const int tw = m.horizontalAdvance(settings_.leftAxisTitle) + 4;
    painter.save();
    painter.translate(l.axisTitleCentreX, l.plot.center().y());
    painter.rotate(-90);
    painter.drawText(QRect(-tw / 2, -m.height() / 2, tw, m.height()), Qt::AlignCenter, settings_.leftAxisTitle);
    painter.restore();
  }

  const QRect& plot = l.plot;
  const int plotRight = plot.left() + plot.width();
  const int plotBottom = plot.top() + plot.height();

  if (!shaded_.empty()) paintShadedRanges(painter);

  // Dotted grid lines at the labels.
  painter.setPen(QPen(kGridGrey, 1, Qt::DotLine));
  for (const AxisLabel& label : l.left) {
    const int y = static_cast<int>(std::lround(label.position));
    if (y > plot.top() && y < plotBottom) painter.drawLine(plot.left() + 1, y, plotRight - 1, y);
  }
  for (const AxisLabel& label : l.bottom) {
    const int x = static_cast<int>(std::lround(label.position));
    if (x > plot.left() && x < plotRight) painter.drawLine(x, plot.top() + 1, x, plotBottom - 1);
  }

  if (!overlays_.empty()) paintOverlayLines(painter);

  // The line, clipped to the plot.
  if (!pieces.empty()) {
    drawLinePieces(painter, pieces, QPen(settings_.lineColour, 2, Qt::SolidLine, Qt::FlatCap, Qt::RoundJoin),
                   QRect(plot.left(), plot.top(), plot.width() + 1, plot.height() + 1), true);
  }

  // Frame of the plot (its left and bottom sides are the axes), ticks and labels.
  painter.setPen(QPen(kBlack, 1));
  painter.setBrush(Qt::NoBrush);
  painter.drawRect(QRect(plot.left(), plot.top(), plot.width(), plot.height()));
  painter.setFont(chartAxisLabelFont());
  const QFontMetrics labelMetrics(chartAxisLabelFont());
  for (const AxisLabel& label : l.left) {
    const int y = static_cast<int>(std::lround(label.position));
    painter.drawLine(plot.left() - kTick, y, plot.left(), y);
    const int right = plot.left() - kTick - kGap;
    painter.drawText(QRect(0, y - labelMetrics.height() / 2, right, labelMetrics.height()),
                     Qt::AlignRight | Qt::AlignVCenter, label.text);
  }
  for (const AxisLabel& label : l.bottom) {
    const int x = static_cast<int>(std::lround(label.position));
    painter.drawLine(x, plotBottom, x, plotBottom + kTick);
    const int w = labelMetrics.horizontalAdvance(label.text) + 4;
    painter.drawText(QRect(x - w / 2, plotBottom + kTick + kGap, w, labelMetrics.height()),
                     Qt::AlignHCenter | Qt::AlignTop, label.text);
  }
  if (!shaded_.empty()) paintShadedRangeNames(painter);
  if (!marked_.empty()) paintMarkedRanges(painter);
  if (!overlays_.empty() || !settings_.lineEndLabel.isEmpty()) {
    paintEndLabels(painter);
    paintLegend(painter);
  }
  painter.restore();
}

}  // namespace npc
