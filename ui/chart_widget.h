#pragma once
// The result charts: a fast line series kept sorted by x, and the widget that draws it against
// 1000/T with a linear bottom axis and a logarithmic or linear left axis.
#include <QColor>
#include <QFont>
#include <QPointF>
#include <QPolygonF>
#include <QRect>
#include <QString>
#include <QWidget>

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace npc {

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
  };

  // Inserts the point where the ascending order of x puts it: at the end when the series is
  // empty or x is not smaller than the last x; otherwise right after the last point whose x is
  // not larger than the new one (so after all equal ones), or at the front when there is none.
  // Returns the index the point now has.
  std::size_t add(double x, double y);
  void clear();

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

  // Changes with every add and clear; the chart keys its drawing caches on it.
  std::uint64_t version() const { return version_; }
  // Bytes held by the point store, free room included.
  std::size_t storageBytes() const { return capacity_ * sizeof(Point); }

 private:
  std::size_t insertionIndex(double x) const;
  void insertAt(std::size_t index, Point point);
  void regrow(bool roomInFront);
  void noteExtremes(double x, double y);

  std::unique_ptr<Point[]> buffer_;
  std::size_t capacity_ = 0;
  std::size_t begin_ = 0;  // live points are buffer_[begin_, end_)
  std::size_t end_ = 0;
  std::size_t unorderedXCount_ = 0;  // x values that are NaN: they defeat a binary search
  double minX_ = 0, maxX_ = 0, minY_ = 0, maxY_ = 0;
  std::uint64_t version_ = 0;
};

enum class AxisScale { Linear, Logarithmic };

// What distinguishes the three charts of the main window.
struct ChartSettings {
  QString title;
  QFont titleFont;
  QColor titleColour;
  AxisScale leftAxisScale = AxisScale::Linear;
  std::string leftLabelPattern = "#,##0.###";  // a formatPattern() pattern
  QString leftAxisTitle;
  QColor gradientEndColour = Qt::white;  // top of the background blend; the bottom is white
  QColor panelColour = QColor(212, 208, 200);  // covered by the gradient, so never seen
  QColor lineColour = Qt::red;
};

// One label of an axis: its value, its text and where it stands (pixel y for the left axis,
// pixel x for the bottom axis, in widget coordinates).
struct AxisLabel {
  double value;
  QString text;
  double position;
};

// The caption under every plot: U+3000 between the two words, two blanks before "[".
inline const QString kChartFootText = QStringLiteral("温度　1000/T  [1000K^-1]");
// Pattern of the bottom-axis labels.
inline constexpr const char* kBottomLabelPattern = "#,##0.###";

class ChartWidget : public QWidget {
  Q_OBJECT

 public:
  explicit ChartWidget(QWidget* parent = nullptr);

  void setSettings(const ChartSettings& settings);
  const ChartSettings& settings() const { return settings_; }

  // The exact settings of Chart1 (n), Chart2 (p) and Chart3 (EF); any other number gives
  // the settings of Chart1.
  static ChartSettings settingsForChart(int chartNumber);

  // The series operations of the Run and Clear commands. Both only mark the widget for
  // repainting; nothing is drawn until the event loop runs again.
  void addPoint(double x, double y);
  void clearSeries();
  const ChartSeries& series() const { return series_; }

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

  QSize sizeHint() const override { return {385, 345}; }

 protected:
  void paintEvent(QPaintEvent* event) override;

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
  };
  // Maps x to pixel columns.
  struct HorizontalMapping {
    bool centred = true;
    double min = 0, max = 0;
    double left = 0, right = 0;
    double map(double x) const;
  };
  struct Layout {
    std::uint64_t seriesVersion = ~std::uint64_t{0};
    std::uint64_t settingsVersion = 0;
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
  struct LineCache {
    std::uint64_t seriesVersion = ~std::uint64_t{0};
    std::uint64_t settingsVersion = 0;
    QRect plot;
    std::vector<QPolygonF> pieces;
  };

  const Layout& layout() const;
  void rebuildLayout() const;
  void rebuildLine() const;

  ChartSettings settings_;
  ChartSeries series_;
  std::uint64_t settingsVersion_ = 0;
  mutable Layout layout_;
  mutable LineCache line_;
};

// Applies the settings of Chart1, Chart2 or Chart3 of the main window (chartNumber 1 to 3).
void configureChart(ChartWidget& chart, int chartNumber);

}  // namespace npc
