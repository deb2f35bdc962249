#include "session/held_sets.h"

#include "numbers/number_text.h"
#include "numbers/translation.h"
#include "session/model_choices.h"

namespace npc {

std::string heldSetLabel(const ModelChoices& choices, const SweepParameters& sweep) {
  // Six significant digits tell apart any numbers a user compares, and keep a density short
  // (1E16, not 10000000000000000).
  const auto number = [](double v) { return formatNumber(v, FloatFormat::ffGeneral, 6, 0); };
  const std::string dopants = substitute(translate("HeldSets", "ND=%1 ΔED=%2 NA=%3 ΔEA=%4"),
                                         {number(sweep.ND), number(sweep.dED), number(sweep.NA), number(sweep.dEA)});
  const std::string model = shortModelDescription(choices);
  return model.empty() ? dopants : model + " " + dopants;
}

std::string heldSetsFullText() {
  return substitute(translate("HeldSets",
                              "保持できる結果は%1組までです。「保持した結果を消去」で消してから保持してください。"),
                    {std::to_string(kMaxHeldSets)});
}

std::string nothingToHoldText() {
  return translate("HeldSets", "保持する結果がありません。実行してから保持してください。");
}

CurrentCurves::CurrentCurves() {
  // A few hundred kilobytes a curve, taken at once: grown and freed during a long sweep's first
  // moments, each step waited for the system's lock on the memory map while the sweep's room was
  // being mapped.
  for (ChartPointReducer& curve : curves_) {
    curve = ChartPointReducer(kExactPoints, kMaxGroups);
    curve.reserveCapacity();
  }
}

bool CurrentCurves::empty() const {
  for (const ChartPointReducer& curve : curves_) {
    if (curve.received() != 0) return false;
  }
  return true;
}

HeldSet CurrentCurves::held(std::string label) const {
  HeldSet set;
  set.label = std::move(label);
  for (std::size_t c = 0; c < kHeldCurveCount; ++c) set.curves[c] = curves_[c].points();
  return set;
}

}  // namespace npc
