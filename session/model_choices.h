#pragma once
// The model choices as the user meets them: the names of the materials and statistics, the
// description that results carry when they are not silicon with Maxwell-Boltzmann statistics,
// the user-defined material's six texts and their checks (the physical bounds of its parameters),
// the dopants each material presets, and the settings lines of the parameter file (the choices
// and the doping mode) with the warning about lines refused.
#include <array>
#include <optional>
#include <string>
#include <vector>

#include "engine/material.h"
#include "params/parameter_file.h"
#include "session/doping_mode.h"

namespace npc {

// Menu names: "シリコン", "ゲルマニウム", "ガリウムヒ素", "ユーザー定義"; "マクスウェル・ボルツマン",
// "フェルミ・ディラック". And the short names of the command line and the file: si, ge, gaas,
// user; mb, fd.
std::string materialName(MaterialKind kind);
std::string statisticsName(Statistics statistics);
const std::string& materialKey(MaterialKind kind);
const std::string& statisticsKey(Statistics statistics);
std::optional<MaterialKind> materialKindOfKey(const std::string& key);  // si, ge, gaas, user
std::optional<Statistics> statisticsOfKey(const std::string& key);      // mb, fd

// What results computed with non-default choices are labelled with ("ゲルマニウム、フェルミ・
// ディラック統計"); empty for silicon with Maxwell-Boltzmann statistics.
std::string modelDescription(const ModelChoices& choices);
// Short, for the verdict panel: "Ge・MB統計", "GaAs・FD統計", "ユーザー定義・FD統計"; empty for the default.
std::string shortModelDescription(const ModelChoices& choices);
// The same with a user-defined material's six parameters, for the batch mode's material line.
std::string modelDescriptionWithParameters(const ModelChoices& choices);

// The six parameters of a material in the order of the dialog and the file: Eg0 [eV], alpha
// [eV/K], beta [K], electron mass per valley [m0], valleys, hole mass [m0].
inline constexpr int kMaterialParameterCount = 6;
using MaterialTexts = std::array<std::string, kMaterialParameterCount>;
// Their labels in the dialog and in messages, in the user's language.
MaterialTexts materialParameterLabels();
// The texts a dialog starts with for a material: each with up to 15 significant digits
// (alpha of silicon shows as 0.000473).
MaterialTexts materialTexts(const Material& material);

// A material from six texts, or the message that says what is wrong with them. Texts equal to
// `current`'s starting texts give `current` itself, its exact constants included.
struct MaterialCheck {
  std::optional<Material> material;
  std::string message;  // when refused
};
MaterialCheck materialFromTexts(const MaterialTexts& texts, const Material& current);
// The same checks of six numbers: the one rule for the dialog, the command line's options
// (both through materialFromTexts) and a file's parameters (readFileSettings). The message is the first rule broken, in this order: Eg0 above 0 and at
// most 10 eV; α from 0 to 0.01 eV/K; β from 1 to 1e5 K; a gap above 0 up to 1000 K; the electron
// mass from 0.001 to 100 m0; a whole number of valleys from 1 to 12; the hole mass from 0.001 to
// 100 m0. The material's transport parameters are silicon's.
MaterialCheck checkedMaterial(const std::array<double, kMaterialParameterCount>& parameters);

// The dopants a material presets (デフォルト値 and the doping modes): ND, ΔED, NA, ΔEA texts.
// A user-defined material keeps silicon's.
const std::array<std::string, 4>& presetDopingTexts(MaterialKind kind);
// The four impurity texts a doping mode presets for a material: its dopants, "0" for the
// impurity the mode leaves out.
std::array<std::string, 4> presetDopingTexts(MaterialKind kind, DopingMode mode);

// The parameter file's settings lines, after its seven numbers: the material (with a user-defined
// material's six parameters and its seven transport parameters, transport_choices.h), the
// statistics, the mobility model and the Hall factor when they are not the default, and the
// doping mode when it is not both impurities. settingsOfChoices gives none for the default
// choices; parameterFileSettings adds the mode, so that the file of the starting values stays the
// seven numbers alone.
ParameterSettings settingsOfChoices(const ModelChoices& choices);
ParameterSettings parameterFileSettings(const ModelChoices& choices, DopingMode mode);

// What a file's settings lines give. A line of a setting this program knows whose value is
// refused (a material, statistics, mobility model, Hall factor or mode that does not exist; a
// parameter that is not a number or that the material dialog would refuse) is in refusedLines, in the file's order, as
// "「key=value」：why"; its setting keeps its default. A user-defined material with a refused
// parameter is refused whole: the choices are silicon's. A parameter a user-defined material
// lacks is silicon's, without a word. Keys of no setting (a newer program's) are passed over.
struct FileSettings {
  ModelChoices choices;
  std::optional<DopingMode> mode;  // none: the file does not say (the mode stays)
  std::vector<std::string> refusedLines;
  bool userMaterialRefused = false;
  bool modeRefused = false;  // a mode line was refused: the mode stays as it is
};
FileSettings readFileSettings(const ParameterSettings& settings);
// The warning Open shows about the refused lines of the file `fileName`: each line and why, what
// the run computes with instead, and that Save writes that. Empty when nothing was refused.
std::string refusedSettingsText(const std::string& fileName, const FileSettings& read);

}  // namespace npc
