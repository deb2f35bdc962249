#include "session/held_sets.h"

#include "numbers/number_text.h"
#include "numbers/translation.h"
#include "session/model_choices.h"

namespace npc {

std::string heldSetLabel(const SweepParameters& sweep) {
  // Six significant digits tell apart any numbers a user compares, and keep a density short
  // (1E16, not 10000000000000000).
  const auto number = [](double v) { return formatNumber(v, FloatFormat::ffGeneral, 6, 0); };
  // Each impurity's pair is joined by no-break spaces (U+00A0): a legend wraps a long name
  // between the donors and the acceptors only, never between a number and its unit.
  const auto unbroken = [](const std::string& text) {
    std::string joined;
    for (char c : text) joined += c == ' ' ? std::string("\xC2\xA0") : std::string(1, c);
    return joined;
  };
  return unbroken(substitute(translate("HeldSets", "ND=%1 cm⁻³ ΔED=%2 meV"), {number(sweep.ND), number(sweep.dED)})) +
         " " + unbroken(substitute(translate("HeldSets", "NA=%1 cm⁻³ ΔEA=%2 meV"), {number(sweep.NA), number(sweep.dEA)}));
}

namespace {

// The material's symbol (a user-defined material by its menu name) and the statistics' initials.
std::string materialSymbol(MaterialKind kind) {
  switch (kind) {
    case MaterialKind::Silicon: return "Si";
    case MaterialKind::Germanium: return "Ge";
    case MaterialKind::GalliumArsenide: return "GaAs";
    case MaterialKind::UserDefined: break;
  }
  return materialName(MaterialKind::UserDefined);
}
std::string statisticsInitials(Statistics statistics) {
  return statistics == Statistics::FermiDirac ? "FD" : "MB";
}

}  // namespace

HeldSetLegend heldSetLegend(const std::vector<HeldSet>& sets, const ModelChoices& current) {
  bool materials = false, statistics = false;
  for (const HeldSet& set : sets) {
    materials = materials || set.choices.kind != current.kind;
    statistics = statistics || set.choices.statistics != current.statistics;
  }
  const auto model = [&](const ModelChoices& choices) {
    if (materials && statistics) {
      return substitute(translate("HeldSets", "%1・%2"),
                        {materialSymbol(choices.kind), statisticsInitials(choices.statistics)});
    }
    if (materials) return materialSymbol(choices.kind);
    if (statistics) return statisticsInitials(choices.statistics);
    return std::string();
  };
  HeldSetLegend legend;
  legend.sets.reserve(sets.size());
  for (const HeldSet& set : sets) {
    const std::string name = model(set.choices);
    legend.sets.push_back(name.empty() ? set.label : name + " " + set.label);
  }
  legend.current = model(current);
  return legend;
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
  // The transport curves' only once a run computes them (reserveTransportCurves).
  for (std::size_t c = 0; c < kHeldCurveCount; ++c) {
    curves_[c] = ChartPointReducer(kExactPoints, kMaxGroups);
    if (c < kCarrierStatisticsCurveCount) curves_[c].reserveCapacity();
  }
}

void CurrentCurves::reserveTransportCurves() {
  if (transportReserved_) return;
  for (std::size_t c = kCarrierStatisticsCurveCount; c < kHeldCurveCount; ++c) curves_[c].reserveCapacity();
  transportReserved_ = true;
}

bool CurrentCurves::empty() const {
  for (const ChartPointReducer& curve : curves_) {
    if (curve.received() != 0) return false;
  }
  return true;
}

HeldSet CurrentCurves::held(std::string label, const ModelChoices& choices) const {
  HeldSet set;
  set.label = std::move(label);
  set.choices = choices;
  for (std::size_t c = 0; c < kHeldCurveCount; ++c) set.curves[c] = curves_[c].points();
  return set;
}

}  // namespace npc
