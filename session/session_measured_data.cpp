// The session's measured data sets: opened, kept through Run and Clear, removed together.
#include "numbers/translation.h"
#include "session/session.h"

namespace npc {

namespace {

constexpr std::size_t kMaxMeasuredSets = 4;

std::string measuredSetsFullText() {
  return translate("MeasuredData", "測定データは 4 組まで表示できます。「測定データを消去」で消してから開いてください。");
}

}  // namespace

bool Session::openMeasuredData(const std::string& path, MeasuredQuantity quantity, MeasuredAxis axis) {
  if (measured_.size() >= kMaxMeasuredSets) {
    showMessage(warningMessage(measuredSetsFullText()));
    return false;
  }
  MeasuredReadResult read = readMeasuredFile(path, quantity, axis);
  if (!read.data) {
    showMessage(warningMessage(read.message));
    return false;
  }
  measured_.push_back(std::move(*read.data));
  view_.measuredDataChanged();
  return true;
}

void Session::clearMeasuredData() {
  if (measured_.empty()) return;
  measured_.clear();
  view_.measuredDataChanged();
}

}  // namespace npc
