// The notes of a run, in the user's language (context "Notes").
#include "session/run_notes.h"

#include "numbers/number_text.h"
#include "numbers/translation.h"
#include "session/model_choices.h"

namespace npc {

namespace {

std::string shortNumber(double value) { return formatNumber(value, FloatFormat::ffGeneral, 6, 0); }

}  // namespace

RunNote notNeutralNote(const NotNeutralRows& rows, Statistics statistics) {
  const std::string count = std::to_string(rows.count());
  std::string text =
      rows.count() == 1
          ? substitute(translate("Notes", "中性条件を満たせない温度 1 点（%1 K）: EF は区間の端に留まり、n, p は中性の値ではありません。"),
                       {rows.firstTemperature()})
          : substitute(translate("Notes", "中性条件を満たせない温度 %1 点（%2〜%3 K）: EF は区間の端に留まり、n, p は中性の値ではありません。"),
                       {count, rows.firstTemperature(), rows.lastTemperature()});
  // Boltzmann statistics seek the level in the gap only; Fermi-Dirac statistics reach into the
  // bands, where a heavily doped sample has it.
  if (statistics == Statistics::MaxwellBoltzmann) text += translate("Notes", "FD統計ならバンド内に準位が求まります。");
  return {RunNote::Warning, text};
}

RunNote stoppedNote(const std::string& lastTemperature) {
  if (lastTemperature.empty()) return {RunNote::Warning, translate("Notes", "計算は中止されました（結果はありません）。")};
  return {RunNote::Warning,
          substitute(translate("Notes", "計算は %1 K で中止されました。それより高い温度の結果はありません。"), {lastTemperature})};
}

double atomDensity(MaterialKind kind) {
  // Atoms per cm^3 (Sze): 5.0e22 in silicon, 4.42e22 in germanium and in gallium arsenide.
  switch (kind) {
    case MaterialKind::Silicon: return 5.0e22;
    case MaterialKind::Germanium: return 4.4e22;
    case MaterialKind::GalliumArsenide: return 4.4e22;
    default: return 0;
  }
}

std::vector<RunNote> inputNotes(const SweepParameters& sweep, const ModelChoices& choices) {
  std::vector<RunNote> notes;
  const auto note = [&notes](const std::string& text) { notes.push_back({RunNote::Note, text}); };
  const double atoms = atomDensity(choices.kind);
  const auto density = [&](const char* name, double value) {
    if (value < 0) {
      note(substitute(translate("Notes", "%1 が負です（%2 cm^-3）。そのような試料はありません。"), {name, shortNumber(value)}));
    } else if (atoms > 0 && value > atoms) {
      note(substitute(translate("Notes", "%1（%2 cm^-3）が%3の原子密度 %4 cm^-3 を超えています。そのような試料はありません。"),
                      {name, shortNumber(value), materialName(choices.kind), shortNumber(atoms)}));
    }
  };
  // A level deeper than the gap lies in the other band. Only an impurity that is there has one.
  const double gapMeV = choices.material.Eg0 * 1000;
  const auto depth = [&](const char* name, double value, double impurities, bool donor) {
    if (impurities == 0 || !(value > gapMeV)) return;
    note(substitute(donor ? translate("Notes", "%1（%2 meV）が Eg0（%3 eV）より深く、ドナー準位が価電子帯の中にあります。")
                          : translate("Notes", "%1（%2 meV）が Eg0（%3 eV）より深く、アクセプタ準位が伝導帯の中にあります。"),
                    {name, shortNumber(value), shortNumber(choices.material.Eg0)}));
  };
  density("ND", sweep.ND);
  depth("ΔED", sweep.dED, sweep.ND, true);
  density("NA", sweep.NA);
  depth("ΔEA", sweep.dEA, sweep.NA, false);
  return notes;
}

}  // namespace npc
