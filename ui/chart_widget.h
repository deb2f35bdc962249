#pragma once
// The result charts: a fast line series kept sorted by x, and the widget that draws it against
// 1000/T with a linear bottom axis and a logarithmic or linear left axis.
#include <QColor>
#include <QFont>
#include <QImage>
#include <QPointF>
#include <QPolygonF>
#include <QRect>
#include <QString>
#include <QWidget>

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <utility>
#include <vector>

#include "platform/memory.h"

class QAction;
class QMenu;
class QPainter;

namespace npc {

class ChartLineSummary;

// The points of one line, always in ascending x. Per-point labels and colours are not kept:
// a fast line draws its whole line in the series colour and the run passes empty labels, so
// neither can change the picture.
//
// The points live in one array with free room at both ends. A temperature sweep adds every new
// point in front of all earlier ones (x = 1000/T falls as T rises), so inserting at the front
// must cost as little as appending at the back.
class ChartSeries {
 public:
  struct Point {
    double x;
    double y;
    // log10(y), formed once when the point is added to a series that keeps logarithms: a
    // logarithmic axis maps every point at every repaint, and the logarithm was most of a long
    // run's drawing. NaN unless y > 0 and the series keeps them (the mapping then forms it).
    double log10y;
  };

  // Inserts the point where the ascending order of x puts it: at the end when the series is
  // empty or x is not smaller than the last x; otherwise right after the last point whose x is
  // not larger than the new one (so after all equal ones), or at the front when there is none.
  // Returns the index the point now has.
  std::size_t add(double x, double y);
  // add(x, y) for each point in turn. A sweep's points each land in front of all others: those go
  // in one pass, without the search and the bookkeeping of a point that may land anywhere.
  void add(std::span<const QPointF> points);
  void clear();
  // Whether the points carry log10(y) (on when made). A chart with a linear axis turns it off:
  // a million logarithms nobody reads were most of what a long run's points cost it. Turned on,
  // the stored points get theirs at once.
  void setKeepsLogarithms(bool keep);
  bool keepsLogarithms() const { return keepLogarithms_; }

  std::size_t size() const { return end_ - begin_; }
  bool empty() const { return end_ == begin_; }
  const Point& operator[](std::size_t index) const { return buffer_[begin_ + index]; }
  const Point* begin() const { return buffer_.get() + begin_; }
  const Point* end() const { return buffer_.get() + end_; }

  // Extremes of the stored values; 0 for an empty series.
  double minX() const { return minX_; }
  double maxX() const { return maxX_; }
  double minY() const { return minY_; }
  double maxY() const { return maxY_; }

  // True while every stored x is a number, so that the points can be found by binary search.
  bool xOrdered() const { return unorderedXCount_ == 0; }

  // Changes with every add and clear; the chart keys its drawing caches on it.
  std::uint64_t version() const { return version_; }
  // Where the points went since the last clear: in front of all earlier ones (the first point
  // included), behind all of them, or between; and the number of clears. A summary of the
  // series follows it by these while it grows at its ends only (ChartLineSummary).
  std::size_t addedInFront() const { return addedInFront_; }
  std::size_t addedBehind() const { return addedBehind_; }
  std::size_t addedBetween() const { return addedBetween_; }
  std::uint64_t clearCount() const { return clearCount_; }
  // Makes room for `count` more points in front without moving the points again (a sweep adds
  // each new point in front of all others).
  void reserveInFront(std::size_t count);
  // Bytes held by the point store, free room included.
  std::size_t storageBytes() const { return capacity_ * sizeof(Point); }
  // The point store with its free room.
  MemoryRegion room() const { return {buffer_.get(), storageBytes()}; }

 private:
  std::size_t insertionIndex(double x) const;
  void insertAt(std::size_t index, Point point);
  void regrow(bool roomInFront);
  void noteExtremes(double x, double y);
  Point pointAt(double x, double y) const;

  std::unique_ptr<Point[]> buffer_;
  std::size_t capacity_ = 0;
  std::size_t begin_ = 0;  // live points are buffer_[begin_, end_)
  std::size_t end_ = 0;
  std::size_t unorderedXCount_ = 0;  // x values that are NaN: they defeat a binary search
  std::size_t addedInFront_ = 0, addedBehind_ = 0, addedBetween_ = 0;
  std::uint64_t clearCount_ = 0;
  double minX_ = 0, maxX_ = 0, minY_ = 0, maxY_ = 0;
  std::uint64_t version_ = 0;
  bool keepLogarithms_ = true;
};

enum class AxisScale { Linear, Logarithmic };

// The values an axis runs between: lower at the left or bottom edge, upper at the right or top.
struct AxisRange {
  double lower = 0;
  double upper = 0;
  bool operator==(const AxisRange&) const = default;
};

// What distinguishes the three charts of the main window.
struct ChartSettings {
  QString title;
  QFont titleFont;
  QColor titleColour;
  // A second line under the title, in a smaller face: what the results were computed with when
  // that is not silicon with Maxwell-Boltzmann statistics ("ゲルマニウム、フェルミ・ディラック統計").
  QString subtitle;
  AxisScale leftAxisScale = AxisScale::Linear;
  std::string leftLabelPattern = "#,##0.###";  // a formatPattern() pattern
  QString leftAxisTitle;
  QColor gradientEndColour = Qt::white;  // top of the background blend; the bottom is white
  QColor panelColour = QColor(212, 208, 200);  // covered by the gradient, so never seen
  QColor lineColour = Qt::red;
  // The pointer readout: the quantity's symbol and unit, and whether its values are written in
  // exponent form (n, p) or plainly (EF), with the digits the results grid uses.
  QString readoutSymbol = QStringLiteral("y");
  QString readoutUnit;
  bool readoutInExponentForm = false;
  // The teaching views; left empty, none of these changes the chart.
  // The main line's entry in the legend, which shows once an overlay has an entry of its own.
  QString legendLabel;
  // Written beside the plot at the right-hand end of the main line ("EF").
  QString lineEndLabel;
  // An automatic range of the left axis that does not follow the data (0 to 1 for the ionised
  // fractions); zoom still applies.
  std::optional<AxisRange> fixedLeftRange;
};

// The horizontal axis of the charts: 1000/T, as the points are stored, or the temperature T
// (= 1000/x).
enum class BottomAxis { InverseTemperature, Temperature };

// A further line of a chart (an overlay): an energy level, ni, a held set's curve.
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
};

// A range of x (as stored: 1000/T) shaded behind the lines and named at the top of the plot.
struct ShadedRange {
  double from = 0;
  double to = 0;
  QColor colour;
  QString name;
};

// One label of an axis: its value, its text and where it stands (pixel y for the left axis,
// pixel x for the bottom axis, in widget coordinates).
struct AxisLabel {
  double value;
  QString text;
  double position;
};

// The caption under every plot: U+3000 between the two words, two blanks before "[".
QString chartFootText();
QString chartFootText(BottomAxis axis);
// Pattern of the bottom-axis labels.
inline constexpr const char* kBottomLabelPattern = "#,##0.###";

class ChartWidget : public QWidget {
  Q_OBJECT

 public:
  explicit ChartWidget(QWidget* parent = nullptr);
  ~ChartWidget() override;

  void setSettings(const ChartSettings& settings);
  const ChartSettings& settings() const { return settings_; }

  // The exact settings of Chart1 (n), Chart2 (p) and Chart3 (EF); any other number gives
  // the settings of Chart1.
  static ChartSettings settingsForChart(int chartNumber);

  // The series operations of the Run and Clear commands. Both only mark the widget for
  // repainting; nothing is drawn until the event loop runs again. Clearing also returns the axes
  // to the automatic range, so every run starts unzoomed.
  void addPoint(double x, double y);
  void clearSeries();
  const ChartSeries& series() const { return series_; }
  // The points of a slice of a sweep at once, in the order they came, with one repaint marked;
  // room for `count` more points in front (a sweep's next points) made ahead.
  void addPoints(std::span<const QPointF> points);
  // addPoints without the repaint: it touches the series only, so it may run on another thread
  // while nothing else reads or writes this chart. update() shows the points afterwards.
  void takePoints(std::span<const QPointF> points) { series_.add(points); }
  void reservePointsInFront(std::size_t count) { series_.reserveInFront(count); }
  // While points keep arriving (a sweep), the line may be drawn from block summaries of the
  // series (ChartLineSummary): the same picture to within a pixel at the edges of the pixel
  // columns, at a cost that does not grow with the points. Off (the default), and so for the
  // picture after the sweep, it is drawn through every point.
  void setLiveLine(bool live);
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

  // Zoom. Without it both axes run over the series' extremes (the automatic range). A zoomed
  // axis runs over the range it was given instead, and every axis rule applies to that range:
  // a logarithmic axis still labels each power of ten within it, and no closer than one decade,
  // so at least one label always shows. An axis whose automatic range is a single value (one
  // point, or equal values) does not zoom.
  //
  // Zooms into the part of the plot inside the rectangle between two corners (widget
  // coordinates, as a drag gives them). A rectangle whose part inside the plot is smaller than
  // kSmallestZoomDrag pixels in either direction changes nothing; returns whether the chart
  // zoomed.
  bool zoomToPixels(QPointF corner, QPointF oppositeCorner);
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

  // The menu of the right mouse button: "画像を保存…", "画像をコピー", "全体表示".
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
  };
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

 signals:
  // "画像を保存…" was chosen: the window asks for a file and writes the picture.
  void saveImageRequested();

 protected:
  void paintEvent(QPaintEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
  void mouseDoubleClickEvent(QMouseEvent* event) override;
  void leaveEvent(QEvent* event) override;
  void contextMenuEvent(QContextMenuEvent* event) override;

 private:
  // Maps values of the left axis to pixel rows.
  struct VerticalMapping {
    AxisScale scale = AxisScale::Linear;
    bool centred = true;      // no data, or every y equal: everything at mid-height
    double lowerEnd = 0;      // value at the bottom edge
    double upperEnd = 0;      // value at the top edge
    double logLower = 0;      // log10(lowerEnd), logarithmic scale only
    double logSpan = 0;       // log10(upperEnd) - logLower
    double top = 0, bottom = 0;
    double map(double y) const;
    // The same for a stored point, from its logarithm where the axis is logarithmic.
    double map(const ChartSeries::Point& p) const;
    // The value drawn at pixel row py; nothing for a centred axis or one without a span.
    std::optional<double> valueAt(double py) const;
    bool operator==(const VerticalMapping&) const = default;
  };
  // Maps x to pixel columns.
  struct HorizontalMapping {
    bool centred = true;
    bool temperature = false;  // the axis shows T = 1000/x; min and max are temperatures then
    double min = 0, max = 0;
    double left = 0, right = 0;
    double map(double x) const;
    std::optional<double> valueAt(double px) const;
    bool operator==(const HorizontalMapping&) const = default;
  };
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
  const std::vector<PointBox>& readoutBoxes() const;
  void rebuildLayout() const;
  void paintOverlays(QPainter& painter) const;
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
  // The axes, the lines and their caches follow the view: every change of it counts as one of
  // the settings.
  void viewChanged();
  void rebuildLine(const ChartSeries& series, LineCache& cache) const;
  std::pair<std::size_t, std::size_t> pointsInXRange(const ChartSeries& series) const;
  void paintShadedRanges(QPainter& painter) const;
  void paintShadedRangeNames(QPainter& painter) const;
  void paintOverlayLines(QPainter& painter) const;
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
  BottomAxis bottomAxis_ = BottomAxis::InverseTemperature;
};

// Applies the settings of Chart1, Chart2 or Chart3 of the main window (chartNumber 1 to 3), with
// the subtitle that names what the results were computed with (none for the default).
void configureChart(ChartWidget& chart, int chartNumber, const QString& subtitle = QString());

}  // namespace npc
