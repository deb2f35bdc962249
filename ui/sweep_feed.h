#pragma once
// The window's feed of a run's points to its three result charts (n, p, EF).
//
// The session hands the window one point per chart and temperature (SessionView::pointAdded),
// a million of them in a long sweep. Outside a sweep a point goes straight into its chart. While
// a sweep runs the feed collects them as a slice, and at every progress step of the sweep
// (pausingForEvents, resumingAfterEvents) the slice goes to the charts on threads of their own,
// one per chart, while the session publishes the next slice. The charts are drawn meanwhile, a
// few times a second, from block summaries of their points (ChartWidget's live line), so that a
// picture costs the same however many points it holds; when the sweep ends they are drawn once
// more through every point.
//
// The thread rule: between the start of a slice's tasks and finishTakingSlice, chart k's series
// is written by its own task and by nothing else, and nothing reads the three charts: no paint,
// no message box (its event loop paints), no readout, no new point. Every call of the feed that
// lets the charts be read again waits for the tasks first. The chart operations the tasks use
// (ChartWidget::takePoints, reservePointsInFront, setLiveLine) are private to the chart and
// reachable only from here, so no other code can break the rule.
#include <QElapsedTimer>
#include <QPointF>

#include <array>
#include <cstddef>
#include <exception>
#include <optional>
#include <thread>
#include <vector>

#include "platform/memory.h"

namespace npc {

class ChartWidget;
class TeachingChartViews;
class TransportChartViews;

class SweepFeed {
 public:
  // The n, p and EF charts, the ionisation chart and the teaching views drawn on them, and the
  // transport charts' views (null: none); they must outlive the feed. The ionisation and
  // transport charts take their points on this thread as they come (they are no chart of a
  // slice's tasks), and are let draw with the others.
  SweepFeed(std::array<ChartWidget*, 3> charts, ChartWidget* ionisation, TeachingChartViews* teaching,
            TransportChartViews* transport = nullptr);
  // Waits for the tasks and ends the mapping ahead.
  ~SweepFeed();
  SweepFeed(const SweepFeed&) = delete;
  SweepFeed& operator=(const SweepFeed&) = delete;

  // A sweep of about this many temperatures starts: room for all of their points (and the
  // teaching points) is made in front of the charts' points, mapped ahead on a thread of its
  // own, and the charts draw their live line.
  void sweepStarted(std::size_t temperatures);
  // A run's point for chart 1, 2 or 3 (x = 1000/T), and a chart's series cleared (with the
  // teaching quantities drawn with it; with chart 1, the transport charts).
  void addPoint(int chart, double x, double y);
  void clearSeries(int chart);
  // Every point published so far is in the charts (before a message box runs its event loop).
  void showEveryPoint();
  // Around the event processing of a progress step: before it, the last slice is in the charts
  // (and, at the first step, the one collected since the start), and the charts are let draw
  // when their drawing is due; after it, the slice collected meanwhile starts on its way.
  void pausingForEvents();
  void resumingAfterEvents();
  // The sweep has ended: every point in the charts, drawn once more through all of them.
  void sweepEnded();
  bool sweepRunning() const { return running_; }

  // How often the charts are drawn at most while a sweep runs.
  static constexpr int kDrawingIntervalMs = 100;

 private:
  ChartWidget& chart(int number) const { return *charts_[static_cast<std::size_t>(number - 1)]; }
  // The collected points of every chart go in now, on this thread.
  void addCollectedPoints();
  // The collected points go to each chart on a thread of its own (on this one when the system
  // gives no thread), and are waited for.
  void startTakingSlice();
  void finishTakingSlice();
  void letChartsDraw(bool now);

  std::array<ChartWidget*, 3> charts_;
  ChartWidget* ionisation_;
  TeachingChartViews* teaching_;
  TransportChartViews* transport_;
  bool running_ = false;
  // Points collected since the last slice started, and those of the slice being taken.
  std::array<std::vector<QPointF>, 3> collected_;
  std::array<std::vector<QPointF>, 3> inFlight_;
  std::array<std::optional<std::thread>, 3> tasks_;
  std::array<std::exception_ptr, 3> taskFailures_;
  QElapsedTimer drawnClock_;
  bool drawnOnce_ = false;
  bool drawingDue_ = false;
  // The room made for the sweep's points, mapped ahead until the sweep ends.
  MemoryMapAhead mapAhead_;
};

// A chart's series as a run reaches it (the window's Series1, Series2 and Series3): cleared and
// given its points through the feed.
class FedSeries {
 public:
  FedSeries(SweepFeed& feed, int chart) : feed_(feed), chart_(chart) {}
  void Clear() { feed_.clearSeries(chart_); }
  void AddXY(double x, double y) { feed_.addPoint(chart_, x, y); }

 private:
  SweepFeed& feed_;
  int chart_;
};

}  // namespace npc
