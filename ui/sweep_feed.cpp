#include "ui/sweep_feed.h"

#include <algorithm>

#include "platform/threads.h"
#include "ui/chart_teaching_views.h"
#include "ui/chart_transport_views.h"
#include "ui/chart_widget.h"

namespace npc {

namespace {

// Room made ahead for at most this many points a chart: beyond it (sweeps counted only by an
// estimate) the series grow as they fill.
constexpr std::size_t kMostPointsAhead = std::size_t{1} << 26;
// A slice's points wait for the charts in room for a slice of a fast machine, so that the
// buffers seldom grow while the sweep runs.
constexpr std::size_t kSlicePointsAhead = std::size_t{1} << 17;

}  // namespace

SweepFeed::SweepFeed(std::array<ChartWidget*, 3> charts, ChartWidget* ionisation, TeachingChartViews* teaching,
                     TransportChartViews* transport)
    : charts_(charts), ionisation_(ionisation), teaching_(teaching), transport_(transport) {}

SweepFeed::~SweepFeed() {
  // No task may still write a chart, nor the mapping ahead touch the charts' room, once the
  // feed is gone: the charts outlive it, but not by much.
  for (std::optional<std::thread>& task : tasks_) {
    if (task && task->joinable()) task->join();
  }
  mapAhead_.stop();
}

void SweepFeed::sweepStarted(std::size_t temperatures) {
  running_ = true;
  drawnOnce_ = false;
  drawingDue_ = false;
  drawnClock_.start();
  // The sweep adds each point in front of the others: room for all of them, and for the
  // teaching points, made before the first arrives and mapped ahead while the first
  // temperatures are solved.
  const std::size_t points = std::min(temperatures, kMostPointsAhead);
  std::vector<MemoryRegion> reserved;
  for (ChartWidget* c : charts_) {
    reserved.push_back(c->reservePointsInFront(points - std::min(points, c->series().size())));
  }
  if (teaching_) reserved.push_back(teaching_->reservePoints(points));
  mapAhead_.start(std::move(reserved));
  for (std::size_t k = 0; k < 3; ++k) {
    collected_[k].reserve(std::min(points, kSlicePointsAhead));
    inFlight_[k].reserve(std::min(points, kSlicePointsAhead));
  }
  for (ChartWidget* c : charts_) c->setLiveLine(true);
  if (transport_) transport_->setDeferred(true);
}

void SweepFeed::addPoint(int number, double x, double y) {
  if (running_) {
    collected_[static_cast<std::size_t>(number - 1)].emplace_back(x, y);
  } else {
    chart(number).addPoint(x, y);
  }
}

void SweepFeed::clearSeries(int number) {
  finishTakingSlice();
  collected_[static_cast<std::size_t>(number - 1)].clear();
  chart(number).clearSeries();
  if (teaching_) teaching_->clearWithChart(number);
  if (transport_ && number == 1) transport_->clear();
}

void SweepFeed::showEveryPoint() { addCollectedPoints(); }

void SweepFeed::pausingForEvents() {
  finishTakingSlice();
  // The first picture shows the first slice's points.
  if (!drawnOnce_) addCollectedPoints();
  drawingDue_ = !drawnOnce_ || drawnClock_.elapsed() >= kDrawingIntervalMs;
  letChartsDraw(drawingDue_);
}

void SweepFeed::resumingAfterEvents() {
  if (drawingDue_) {
    drawnOnce_ = true;
    drawnClock_.restart();
  }
  // This slice's points reach the charts while the next slice is published.
  startTakingSlice();
}

void SweepFeed::sweepEnded() {
  mapAhead_.stop();
  addCollectedPoints();
  running_ = false;
  if (transport_) transport_->setDeferred(false);
  // Drawn once more, through every point.
  for (ChartWidget* c : charts_) c->setLiveLine(false);
  letChartsDraw(true);
}

void SweepFeed::addCollectedPoints() {
  finishTakingSlice();
  for (int number = 1; number <= 3; ++number) {
    std::vector<QPointF>& points = collected_[static_cast<std::size_t>(number - 1)];
    if (points.empty()) continue;
    chart(number).addPoints(points);
    points.clear();
  }
}

void SweepFeed::startTakingSlice() {
  finishTakingSlice();
  for (std::size_t k = 0; k < 3; ++k) {
    if (collected_[k].empty()) continue;
    std::swap(inFlight_[k], collected_[k]);
    ChartWidget* target = charts_[k];
    const std::vector<QPointF>* points = &inFlight_[k];
    std::exception_ptr* failure = &taskFailures_[k];
    tasks_[k] = startThread([target, points, failure] {
      try {
        target->takePoints(*points);
      } catch (...) {
        *failure = std::current_exception();  // memory for the series: rethrown when waited for
      }
    });
    if (!tasks_[k]) {
      // No thread to be had (the system's limit on threads): the chart takes them here.
      charts_[k]->addPoints(inFlight_[k]);
      inFlight_[k].clear();
    }
  }
}

void SweepFeed::finishTakingSlice() {
  // Every task is waited for before a failure of one goes on: none may still be adding points
  // when the charts are read again.
  std::exception_ptr failure;
  for (std::size_t k = 0; k < 3; ++k) {
    if (!tasks_[k]) continue;
    tasks_[k]->join();
    tasks_[k].reset();
    if (taskFailures_[k] && !failure) failure = taskFailures_[k];
    taskFailures_[k] = nullptr;
    charts_[k]->update();
    inFlight_[k].clear();
  }
  if (failure) std::rethrow_exception(failure);
}

void SweepFeed::letChartsDraw(bool now) {
  for (ChartWidget* c : charts_) c->setUpdatesEnabled(now);
  if (ionisation_) ionisation_->setUpdatesEnabled(now);
  if (!transport_) return;
  // The Hall chart's shaded ranges and the dashed ranges, which move with every point, are set
  // only when the charts draw.
  if (now) transport_->showPending();
  for (ChartWidget* c : {&transport_->mobilityChart(), &transport_->resistivityChart(), &transport_->hallChart()}) {
    c->setUpdatesEnabled(now);
  }
}

}  // namespace npc
