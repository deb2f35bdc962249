#pragma once
// The math reports of one run, counted by their text: the first kMathReportsShownPerText of each
// text are shown, further ones only counted, and the run ends with one message that gives the
// counts (mathReportCountsMessage, session/messages.h). A slip of the finger (ΔEA = 45000 for 45)
// raises thousands of reports, each a modal box in the window.
#include <algorithm>
#include <string>
#include <utility>
#include <vector>

#include "session/messages.h"

namespace npc {

inline constexpr unsigned long long kMathReportsShownPerText = 10;

class MathReportCounter {
 public:
  // Counts a report of this text: true while it is among the first of its text, to be shown.
  bool countShown(const std::string& text) {
    auto counted = std::find_if(counts_.begin(), counts_.end(), [&](const auto& c) { return c.first == text; });
    if (counted == counts_.end()) counted = counts_.insert(counted, {text, 0});
    return ++counted->second <= kMathReportsShownPerText;
  }
  // The texts that came more often than they were shown, with how many times they were not
  // shown, in the order they first came; empty when every report was shown.
  std::vector<CountedMathReport> notShown() const {
    std::vector<CountedMathReport> reports;
    for (const auto& [text, count] : counts_) {
      if (count > kMathReportsShownPerText) reports.push_back({text, count - kMathReportsShownPerText});
    }
    return reports;
  }
  void clear() { counts_.clear(); }

 private:
  // Each text with the number of times it came; a run raises few different texts.
  std::vector<std::pair<std::string, unsigned long long>> counts_;
};

}  // namespace npc
