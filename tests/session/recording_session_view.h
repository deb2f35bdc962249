#pragma once
// A SessionView that records what the session shows, answers its questions from a queue and can
// stop a sweep after a number of progress calls.
#include <deque>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "session/session_view.h"

namespace npc::testing {

class RecordingSessionView : public SessionView {
 public:
  std::vector<MessageBoxRequest> messages;
  std::deque<bool> answers;  // empty: OK / Yes
  std::vector<std::string> boxWrites;  // "box=text"
  std::string verdict;
  std::size_t points[3] = {0, 0, 0};
  std::vector<std::int64_t> publishedRows;
  std::vector<std::string> events;  // "started", "ended"
  // Progress calls before the sweep is stopped (-1: never).
  int continuesBeforeStop = -1;
  int progressCalls = 0;
  std::function<void()> onPoint;  // runs at every point (a test may throw from it)

  // The number-th math report with 中止 (1: the first) is answered 中止; the others OK.
  int stopAtMathReport = 0;
  int stopBoxes = 0;

  std::vector<std::size_t> boxWritesBeforeMessage;  // for each message, the box writes before it
  bool showMessage(const MessageBoxRequest& message) override {
    messages.push_back(message);
    boxWritesBeforeMessage.push_back(boxWrites.size());
    if (message.buttons == MessageBoxButtons::OkStop) return ++stopBoxes != stopAtMathReport;
    if (message.buttons == MessageBoxButtons::Ok || answers.empty()) return true;
    const bool answer = answers.front();
    answers.pop_front();
    return answer;
  }
  void boxTextChanged(int box, const std::string& text) override {
    boxWrites.push_back(std::to_string(box) + "=" + text);
  }
  // Each doping mode the panel was laid out for, with the number of box writes before it.
  std::vector<std::pair<DopingMode, std::size_t>> modeChanges;
  void dopingModeChanged(DopingMode mode) override { modeChanges.emplace_back(mode, boxWrites.size()); }
  void verdictChanged(const std::string& text) override { verdict = text; }
  std::vector<std::string> labels;  // what each run's results were labelled with
  int choicesChanges = 0;
  void resultsLabelChanged(const std::string& label) override { labels.push_back(label); }
  void choicesChanged() override { ++choicesChanges; }
  std::vector<std::pair<double, double>> series[3];  // every point added since the chart was cleared
  void seriesCleared(int chart) override {
    points[chart - 1] = 0;
    series[chart - 1].clear();
  }
  void pointAdded(int chart, double x, double y) override {
    ++points[chart - 1];
    series[chart - 1].emplace_back(x, y);
    if (onPoint) onPoint();
  }
  std::vector<TeachingPoint> teaching;
  std::vector<std::size_t> teachingBeforeRow;  // teaching points received when each row came
  void teachingPointAdded(double, const TeachingPoint& point) override { teaching.push_back(point); }
  void rowPublished(std::int64_t row, const std::string (&)[5]) override {
    publishedRows.push_back(row);
    teachingBeforeRow.push_back(teaching.size());
  }
  std::vector<std::int64_t> notNeutralRows;  // rows marked, each after its rowPublished
  void rowNotNeutral(std::int64_t row) override {
    if (!publishedRows.empty() && publishedRows.back() == row) notNeutralRows.push_back(row);
  }
  // The run's notes as told, "warning: ..." or "note: ...", emptied when they are cleared.
  std::vector<std::string> notes;
  void runNoteAdded(const RunNote& note) override {
    notes.push_back((note.kind == RunNote::Warning ? "warning: " : "note: ") + note.text);
  }
  void runNotesCleared() override { notes.clear(); }
  std::function<void()> onStart;  // called as the sweep starts, after its event is noted
  void sweepStarted() override {
    events.push_back("started");
    if (onStart) onStart();
  }
  bool sweepContinues(const SweepProgress&) override {
    ++progressCalls;
    return continuesBeforeStop < 0 || progressCalls <= continuesBeforeStop;
  }
  void sweepEnded() override { events.push_back("ended"); }

  std::vector<std::string> shown() const {
    std::vector<std::string> result;
    for (const auto& m : messages) result.push_back(m.caption + "|" + m.text);
    return result;
  }
};

}  // namespace npc::testing
