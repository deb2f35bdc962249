#pragma once
// The model choices as the user meets them: the names of the materials and statistics, the
// description that results carry when they are not silicon with Maxwell-Boltzmann statistics,
// the user-defined material's six texts and their checks, the dopants each material presets, and
// the settings lines of the parameter file.
#include <array>
#include <optional>
#include <string>

#include "engine/material.h"
#include "params/parameter_file.h"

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
// The same checks of six numbers (a file's parameters).
MaterialCheck checkedMaterial(const std::array<double, kMaterialParameterCount>& parameters);

// The dopants a material presets (デフォルト値 and the doping modes): ND, ΔED, NA, ΔEA texts.
// A user-defined material keeps silicon's.
const std::array<std::string, 4>& presetDopingTexts(MaterialKind kind);

// The parameter file's settings for the choices (none for the default), and the choices a
// file's settings give (the default where they say nothing; lines not recognised are ignored).
ParameterSettings settingsOfChoices(const ModelChoices& choices);
ModelChoices choicesOfSettings(const ParameterSettings& settings);

}  // namespace npc
