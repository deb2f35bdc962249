#pragma once
// The result chart widget: it draws a ChartSeries against 1000/T (or T) with a linear bottom
// axis and a logarithmic or linear left axis, as its ChartSettings say, with the teaching views'
// overlays, and offers zoom, the pointer readout and its picture. The points live in
// chart_series.h, the axis mathematics in chart_axes.h, the charts' settings in
// chart_catalogue.h. The widget's own parts: chart_widget.cpp (layout, zoom, mouse, painting),
// chart_line_reduction.cpp, chart_readout.cpp, chart_overlays.cpp and chart_legend.cpp.
#include <QColor>
#include <QImage>
#include <QMargins>
#include <QPointF>
#include <QPen>
#include <QPolygonF>
#include <QRect>
#include <QString>
#include <QStringList>
#include <QWidget>

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <utility>
#include <vector>

#include "ui/chart_axes.h"
#include "ui/chart_catalogue.h"
#include "session/not_neutral_rows.h"
#include "ui/chart_series.h"

class QAction;
class QMenu;
class QPainter;

namespace npc {

class ChartLineSummary;

// The shape drawn at each point of an overlay drawn as points (measured data) instead of a line.
enum class MarkerShape { None, Circle, Square, TriangleUp, Diamond };

// A further line of a chart (an overlay): an energy level, ni, a held set's curve; or, with a
// marker, a set of points (a measured data set).
struct OverlayStyle {
  QColor colour = Qt::black;
  qreal width = 1;
  Qt::PenStyle penStyle = Qt::SolidLine;
  // Written beside the plot at the line's right-hand end ("Ec"); none when empty.
  QString endLabel;
  // The line's entry in the legend; none when empty. Entries of a lower rank come first (after
  // the main line's), in the order the overlays were added.
  QString legendLabel;
  int legendRank = 0;
  // Whether the axes' automatic range takes the line in. A line that does not is clipped to
  // the range the other lines set: ni at 10 K (about 1e-265 cm^-3) would otherwise stretch a
  // logarithmic axis over hundreds of decades.
  bool widensAxes = true;
  // Whether the line is drawn dashed, like the main line, in the chart's dashed ranges.
  bool followsDashedRanges = false;
  // Points drawn as this shape (an open one, `width` its outline) of markerSize pixels across,
  // without a line between them; None: a line.
  MarkerShape marker = MarkerShape::None;
  qreal markerSize = 7;
};

// A range of x (as stored: 1000/T) shaded behind the lines and named above the plot; a hatched
// one (any pattern but solid) is drawn over the solid ones and named at the foot of the plot.
struct ShadedRange {
  double from = 0;
  double to = 0;
  QColor colour;
  QString name;
  Qt::BrushStyle pattern = Qt::SolidPattern;
  // The name for a range too narrow for `name`; none when empty.
  QString shortName = {};
  // Printed at the foot of the plot at the range's `from` border ("≈ 81 K"); none when empty.
  QString fromBorderText = {};
};

class ChartWidget : public QWidget {
  Q_OBJECT

 public:
  explicit ChartWidget(QWidget* parent = nullptr);
  ~ChartWidget() override;

  void setSettings(const ChartSettings& settings);
  const ChartSettings& settings() const { return settings_; }

  // The exact settings of Chart1 (n), Chart2 (p) and Chart3 (EF); any other number gives
  // the settings of Chart1 (the catalogue's settingsForChart).
  static ChartSettings settingsForChart(int chartNumber);

  // The series operations of the Run and Clear commands. Both only mark the widget for
  // repainting; nothing is drawn until the event loop runs again. Clearing also returns the axes
  // to the automatic range, so every run starts unzoomed.
  void addPoint(double x, double y);
  void clearSeries();
  const ChartSeries& series() const { return series_; }
  // The points of a slice of a sweep at once, in the order they came, with one repaint marked.
  void addPoints(std::span<const QPointF> points);
  // Whether the line is drawn from block summaries of the series (ChartLineSummary) while a
  // sweep's points keep arriving: the same picture to within a pixel at the edges of the pixel
  // columns, at a cost that does not grow with the points. Off (the default), and so for the
  // picture after the sweep, it is drawn through every point. Set by the sweep feed.
  bool liveLine() const { return liveLine_; }

  // The current picture's geometry, for the current data and widget size.
  QRect plotRect() const;
  std::vector<AxisLabel> leftAxisLabels() const;
  std::vector<AxisLabel> bottomAxisLabels() const;
  // Where a data point is drawn, in widget coordinates. Not clipped: a point below the lower
  // end of a logarithmic axis maps below the plot.
  QPointF mapToPixels(double x, double y) const;

  // The line as it is drawn: one polyline per piece that lies inside the plot, after reducing
  // the points to at most four per pixel column and clipping to the plot.
  const std::vector<QPolygonF>& linePieces() const;

  // Zoom. Without it both axes run over the series' extremes (the automatic range; on a chart
  // taller than its starting size the left axis runs a few pixels' worth beyond them, so that a
  // line at either end stays inside the frame). A zoomed axis runs over the range it was given
  // instead, edge to edge, and every axis rule applies to that range: a logarithmic axis still
  // labels each power of ten within it that has room for its label (every k-th where decades
  // stand closer than a label's height), and no closer than one decade, so at least one label
  // always shows. An axis whose automatic range is a single value (one
  // point, or equal values) does not zoom.
  //
  // Zooms into the part of the plot inside the rectangle between two corners (widget
  // coordinates, as a drag gives them). A rectangle whose part inside the plot is smaller than
  // kSmallestZoomDrag pixels in either direction changes nothing; returns whether the chart
  // zoomed.
  bool zoomToPixels(QPointF corner, QPointF oppositeCorner);
  // The temperatures of the plot's columns fromPixel and toPixel, told by slopeRangeChosen; a
  // drag too small for a zoom tells nothing.
  void chooseSlopeRange(double fromPixel, double toPixel);
  // Zooms to the given ranges; an empty optional leaves that axis automatic.
  void setZoom(std::optional<AxisRange> bottom, std::optional<AxisRange> left);
  // Back to the automatic range ("全体表示", a double click).
  void resetZoom();
  bool isZoomed() const { return zoomX_.has_value() || zoomY_.has_value(); }
  // The ranges the axes show now (zoomed or automatic; both ends equal for a single value).
  AxisRange bottomAxisRange() const;
  AxisRange leftAxisRange() const;
  static constexpr int kSmallestZoomDrag = 5;

  // The pointer readout: the point nearest to `position` in pixels among those drawn inside the
  // plot, or nothing when `position` lies outside the plot or no point is drawn there. Found
  // through boxes of 64 points, built when the pointer first asks after a change, without
  // visiting every point on each move.
  std::optional<std::size_t> nearestPoint(QPointF position) const;
  // The readout's lines for a point of the series: "T = 300 K", "1000/T = 3.3333333" and the
  // value with the axis's unit ("n = 9.9685429E+15 cm^-3"), in the program's number formats.
  QString readoutText(std::size_t index) const;
  // The readout showing now (after hovering over the plot), if any.
  std::optional<std::size_t> shownReadout() const;
  // Shows the readout for the point nearest to `position`, as hovering there does.
  void showReadoutAt(QPointF position);

  // Draws the chart itself (background, titles, axes, line) at the widget's size onto any
  // painter: the screen, an image, an SVG generator. Without the pointer readout and the zoom
  // rectangle, which belong to the screen only.
  void paintChart(QPainter& painter) const;

  // The chart as an image of scale times its size in pixels, drawn at that resolution.
  QImage picture(int scale = 1) const;

  // The menu of the right mouse button: savePictureCommandText(), "画像をコピー", "全体表示".
  QMenu* contextMenu() const { return contextMenu_; }
  // Puts the chart's picture on the clipboard ("画像をコピー").
  void copyImageToClipboard() const;

  QSize sizeHint() const override { return {385, 345}; }

  // ---- Overlays, shaded ranges, the horizontal axis (the teaching views) --------------------
  // An overlay is a further series of the chart with its own style, drawn under the main line
  // in the order the overlays were added. It starts empty and hidden; a hidden overlay changes
  // nothing in the chart. Returns its number (0, 1, ...).
  int addOverlay(const OverlayStyle& style);
  void setOverlayStyle(int overlay, const OverlayStyle& style);
  void setOverlayVisible(int overlay, bool visible);
  void addOverlayPoint(int overlay, double x, double y);
  void clearOverlay(int overlay);
  int overlayCount() const { return static_cast<int>(overlays_.size()); }
  const ChartSeries& overlaySeries(int overlay) const { return overlays_.at(static_cast<std::size_t>(overlay))->series; }
  const OverlayStyle& overlayStyle(int overlay) const { return overlays_.at(static_cast<std::size_t>(overlay))->style; }
  bool overlayVisible(int overlay) const { return overlays_.at(static_cast<std::size_t>(overlay))->visible; }
  // The overlay's line as it is drawn (reduced and clipped as the main line); empty when hidden.
  const std::vector<QPolygonF>& overlayLinePieces(int overlay) const;

  void setShadedRanges(std::vector<ShadedRange> ranges);
  const std::vector<ShadedRange>& shadedRanges() const { return shaded_; }

  // Ranges of x whose points are not what they seem (the rows that are not neutral): drawn over
  // everything else in a shade of their own, and named at the foot of the plot.
  void setMarkedRanges(std::vector<ShadedRange> ranges);
  const std::vector<ShadedRange>& markedRanges() const { return marked_; }
  // The shade and the name every marked range of the results is drawn with.
  static QColor markedRangeColour();
  static QString markedRangeName();
  // The marks of the ranges of a run's rows that are not neutral, in that shade with that name.
  static std::vector<ShadedRange> notNeutralMarks(const std::vector<NotNeutralRange>& ranges);

  // Ranges of x (as stored: 1000/T) where the main line, and the overlays whose style follows
  // them, are drawn dashed: values of a model used beyond the range it was made for.
  void setDashedRanges(std::vector<AxisRange> ranges);
  const std::vector<AxisRange>& dashedRanges() const { return dashed_; }

  // Zoom, the readout and the labels follow the axis; changing it returns to the automatic range.
  void setBottomAxis(BottomAxis axis);
  BottomAxis bottomAxis() const { return bottomAxis_; }

  // The legend: the main line and every shown overlay that has an entry, once at least one
  // overlay has; and where it is drawn (an empty rectangle without one).
  struct LegendEntry {
    QString text;
    QColor colour;
    qreal width;
    Qt::PenStyle penStyle;
    MarkerShape marker = MarkerShape::None;  // the entry's sample is this marker, not a line
  };
  // Draws a marker centred on `at` (chart_markers.cpp).
  static void paintMarker(QPainter& painter, MarkerShape shape, QPointF at, qreal size, const QColor& colour, qreal width);
  std::vector<LegendEntry> legendEntries() const;
  QRect legendRect() const;
  // The labels at the ends of the lines, where they are drawn: beside the plot for a line that
  // runs to its right-hand edge (moved apart so that none covers another), else inside the plot
  // next to the point where the line leaves it or ends.
  struct EndLabel {
    QString text;
    QColor colour;
    QRectF rect;
  };
  std::vector<EndLabel> endLabels() const;
  // The names of the shaded ranges and their border texts, where they are drawn: a solid range's
  // name in a strip above the plot, written across (its short name where the range is narrow, and
  // moved aside where it would cover a neighbour's); a hatched range's name and the border texts
  // inside the plot at its foot.
  struct RangeLabel {
    QString text;
    QRectF rect;
    bool border = false;  // a border text ("≈ 81 K"), drawn centred on the border
  };
  std::vector<RangeLabel> rangeLabels() const;
  // The room the teaching views take around the plot (chart_legend.cpp): above it the strip of the
  // shaded ranges' names, on its right the end labels and, on a chart wide enough, the legend.
  // Nothing without them.
  QMargins teachingViewsRoom() const;
  // A chart at least this wide sets its legend beside the plot rather than over it.
  static constexpr int kLegendBesideWidth = 700;

 signals:
  // savePictureCommandText() was chosen: the window asks for a file and writes the picture.
  void saveImageRequested();
  // Shift and a drag across the plot chose the temperatures between fromT and toT [K] (fromT the
  // lower): the window reads the slope of the chart's points there.
  void slopeRangeChosen(double fromT, double toT);

 private:
  // What the window's sweep feed does with a chart while a sweep runs (sweep_feed.h, with the
  // rule under which they may run on another thread), and nothing else does.
  friend class SweepFeed;
  // addPoints without the repaint: it touches the series only, so it may run on another thread
  // while nothing else reads or writes this chart's series. update() shows the points afterwards.
  void takePoints(std::span<const QPointF> points) { series_.add(points); }
  // Room for `count` more points in front (a sweep's next points); the series' whole store.
  MemoryRegion reservePointsInFront(std::size_t count) { return series_.reserveInFront(count); }
  void setLiveLine(bool live);

 protected:
  void paintEvent(QPaintEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
  void mouseDoubleClickEvent(QMouseEvent* event) override;
  void leaveEvent(QEvent* event) override;
  void contextMenuEvent(QContextMenuEvent* event) override;

 private:
  struct Layout {
    std::uint64_t seriesVersion = ~std::uint64_t{0};
    std::uint64_t settingsVersion = 0;
    std::uint64_t zoomVersion = 0;
    QSize size;
    QRect plot;
    VerticalMapping vertical;
    HorizontalMapping horizontal;
    std::vector<AxisLabel> left;
    std::vector<AxisLabel> bottom;
    int titleTop = 0;
    int footTop = 0;
    int axisTitleCentreX = 0;
  };
  // The readout's index of the points drawn: runs of consecutive points, at most
  // kPointsPerBox each, with the box of pixels they lie in. A box far from the pointer cannot
  // hold the nearest point, so only the few nearest boxes are searched point by point.
  struct PointBox {
    std::size_t first = 0;
    std::size_t count = 0;
    double left = 0, right = 0, top = 0, bottom = 0;
  };
  static constexpr std::size_t kPointsPerBox = 64;
  struct ReadoutIndex {
    std::uint64_t seriesVersion = ~std::uint64_t{0};
    std::uint64_t settingsVersion = 0;
    std::uint64_t zoomVersion = 0;
    QRect plot;
    std::vector<PointBox> boxes;  // in series order
  };
  struct LineCache {
    std::uint64_t seriesVersion = ~std::uint64_t{0};
    std::uint64_t settingsVersion = 0;
    std::uint64_t zoomVersion = 0;
    QRect plot;
    std::vector<QPolygonF> pieces;
  };

  const Layout& layout() const;
  void rebuildLayout() const;
  // The pixels kept free inside the frame above and below the lines of the automatic range:
  // none at the starting size and below.
  int innerRoom() const;
  // What only the screen shows: the zoom rectangle being dragged and the pointer readout.
  void paintDragAndReadout(QPainter& painter) const;

  // The lines as drawn (chart_line_reduction.cpp), for the main series and the overlays alike.
  void rebuildLine(const ChartSeries& series, LineCache& cache) const;
  // The points a zoomed bottom axis shows, with one neighbour on each side; all when unzoomed.
  std::pair<std::size_t, std::size_t> pointsInXRange(const ChartSeries& series) const;

  // The pointer readout (chart_readout.cpp).
  const std::vector<PointBox>& readoutBoxes() const;
  void hideReadout();

  // The teaching views (chart_overlays.cpp, chart_legend.cpp).
  struct Overlay {
    ChartSeries series;
    OverlayStyle style;
    bool visible = false;
    LineCache line;
    // The mapping the line was drawn with: the main series moves the axes without a version of
    // the overlay's changing.
    VerticalMapping vertical;
    HorizontalMapping horizontal;
  };
  Overlay& overlayAt(int overlay) { return *overlays_.at(static_cast<std::size_t>(overlay)); }
  bool widens(const Overlay& overlay) const { return overlay.visible && overlay.style.widensAxes && !overlay.series.empty(); }
  // Something draws when the main series or a line that sets the axes has points.
  bool hasAxisData() const;
  // The extremes of the data that set the automatic range: the main series', widened by the
  // overlays that take part (starting from theirs when the main series is empty).
  void dataExtremes(double& minX, double& maxX, double& minY, double& maxY) const;
  // Room on the right of the plot for the end labels; 0 when none shows.
  int endLabelRoom() const;
  // The height of the strip above the plot for the shaded ranges' names; 0 without one.
  int rangeNameRoom() const;
  // Whether the legend stands beside the plot, and the width it takes there (chart_legend.cpp).
  bool legendBeside() const;
  int legendBesideRoom() const;
  // The legend's size and its entries' lines as wrapped to `textWidth` at most.
  QSize legendSize(const std::vector<LegendEntry>& entries, int textWidth, std::vector<QStringList>* lines = nullptr) const;
  int legendTextWidth() const;
  // The axes, the lines and their caches follow the view: every change of it counts as one of
  // the settings.
  void viewChanged();
  void paintShadedRanges(QPainter& painter) const;
  void paintShadedRangeNames(QPainter& painter) const;
  void paintMarkedRanges(QPainter& painter) const;  // chart_marked_ranges.cpp
  void paintOverlayLines(QPainter& painter) const;
  // A line's pieces with its pen, inside `clip`; dashed within the dashed ranges when it follows
  // them.
  void drawLinePieces(QPainter& painter, const std::vector<QPolygonF>& pieces, QPen pen, const QRect& clip,
                      bool followsDashedRanges) const;
  void paintOverlayMarkers(QPainter& painter, const Overlay& overlay) const;  // chart_markers.cpp
  void paintEndLabels(QPainter& painter) const;
  void paintLegend(QPainter& painter) const;

  ChartSettings settings_;
  ChartSeries series_;
  std::uint64_t settingsVersion_ = 0;
  std::optional<AxisRange> zoomX_, zoomY_;
  std::uint64_t zoomVersion_ = 0;
  mutable Layout layout_;
  mutable LineCache line_;
  bool liveLine_ = false;
  std::unique_ptr<ChartLineSummary> lineSummary_;
  mutable ReadoutIndex readoutIndex_;

  // Mouse state: the zoom rectangle being dragged, and the readout shown while hovering.
  std::optional<QPointF> dragStart_;
  QPointF dragCurrent_;
  bool slopeDrag_ = false;  // the drag holds Shift: it chooses a range of temperatures, not a zoom
  struct Readout {
    std::size_t index;
    std::uint64_t seriesVersion;
    QPointF pointer;
  };
  std::optional<Readout> readout_;

  QMenu* contextMenu_ = nullptr;
  QAction* resetZoomAction_ = nullptr;

  std::vector<std::unique_ptr<Overlay>> overlays_;
  std::vector<ShadedRange> shaded_;
  std::vector<ShadedRange> marked_;
  std::vector<AxisRange> dashed_;
  BottomAxis bottomAxis_ = BottomAxis::InverseTemperature;
};

}  // namespace npc
