#include "session/model_choices.h"

#include <cmath>

#include "numbers/errors.h"
#include "numbers/exact_number_text.h"
#include "numbers/number_text.h"
#include "numbers/translation.h"

namespace npc {

namespace {

const std::array<const char*, 4> kMaterialNames = {
    NPC_TRANSLATE_NOOP("Materials", "シリコン"), NPC_TRANSLATE_NOOP("Materials", "ゲルマニウム"),
    NPC_TRANSLATE_NOOP("Materials", "ガリウムヒ素"), NPC_TRANSLATE_NOOP("Materials", "ユーザー定義")};
const std::array<std::string, 4> kMaterialKeys = {"si", "ge", "gaas", "user"};
const std::array<const char*, 2> kStatisticsNames = {NPC_TRANSLATE_NOOP("Materials", "マクスウェル・ボルツマン"),
                                                     NPC_TRANSLATE_NOOP("Materials", "フェルミ・ディラック")};
const std::array<std::string, 2> kStatisticsKeys = {"mb", "fd"};
// The file's keys of the six parameters.
const MaterialTexts kParameterKeys = {"eg0", "alpha", "beta", "me", "valleys", "mh"};

// What the checks of a user-defined material say when they refuse it, in the order they check.
std::string notANumberRefusal(const std::string& label, const std::string& text) {
  return substitute(translate("Materials", "%1：'%2' は数値ではありません。"), {label, text});
}
std::string gapAtZeroNotPositiveRefusal() { return translate("Materials", "Eg0 は 0 より大きくしてください。"); }
std::string gapAtZeroTooWideRefusal() { return translate("Materials", "Eg0 は 10 eV 以下にしてください。"); }
std::string negativeAlphaRefusal() { return translate("Materials", "α は 0 以上にしてください。"); }
std::string betaNotPositiveRefusal() { return translate("Materials", "β は 0 より大きくしてください。"); }
// The gap closes within the temperatures a sweep may reach: gapAt1000 is Eg(1000 K).
std::string gapClosesRefusal(double gapAt1000) {
  return substitute(
      translate("Materials", "禁制帯幅 Eg(T) = Eg0 − αT²/(T + β) が 1000 K までに 0 以下になります（1000 K で %1 eV）。"),
      {formatNumber(gapAt1000, FloatFormat::ffGeneral, 6, 0)});
}
std::string electronMassNotPositiveRefusal() { return translate("Materials", "電子の質量は 0 より大きくしてください。"); }
std::string valleysNotAWholeNumberRefusal() {
  return translate("Materials", "谷の数は 1 から 12 までの整数にしてください。");
}
std::string holeMassNotPositiveRefusal() { return translate("Materials", "正孔の質量は 0 より大きくしてください。"); }

std::array<double, kMaterialParameterCount> parametersOf(const Material& m) {
  return {m.Eg0, m.alpha, m.beta, m.electronMass, m.valleys, m.holeMass};
}

// The text-to-number conversion of the input boxes, stored as a double; nothing on a text that
// is not a number or beyond a double.
std::optional<double> numberOfText(const std::string& text) {
  try {
    const double value = storeDouble(parseNumberText(text));
    if (std::isfinite(value)) return value;
  } catch (const Exception&) {
  }
  return std::nullopt;
}

}  // namespace

std::string materialName(MaterialKind kind) {
  return translate("Materials", kMaterialNames.at(static_cast<std::size_t>(kind)));
}
std::string statisticsName(Statistics s) {
  return translate("Materials", kStatisticsNames.at(static_cast<std::size_t>(s)));
}
const std::string& materialKey(MaterialKind kind) { return kMaterialKeys.at(static_cast<std::size_t>(kind)); }
const std::string& statisticsKey(Statistics s) { return kStatisticsKeys.at(static_cast<std::size_t>(s)); }

std::optional<MaterialKind> materialKindOfKey(const std::string& key) {
  for (std::size_t i = 0; i < kMaterialKeys.size(); ++i) {
    if (kMaterialKeys[i] == key) return static_cast<MaterialKind>(i);
  }
  return std::nullopt;
}

std::optional<Statistics> statisticsOfKey(const std::string& key) {
  for (std::size_t i = 0; i < kStatisticsKeys.size(); ++i) {
    if (kStatisticsKeys[i] == key) return static_cast<Statistics>(i);
  }
  return std::nullopt;
}

std::string modelDescription(const ModelChoices& choices) {
  if (choices.isDefault()) return "";
  return substitute(translate("Materials", "%1、%2統計"), {materialName(choices.kind), statisticsName(choices.statistics)});
}

std::string shortModelDescription(const ModelChoices& choices) {
  if (choices.isDefault()) return "";
  static const std::array<std::string, 3> symbols = {"Si", "Ge", "GaAs"};
  const std::string material = choices.kind == MaterialKind::UserDefined
                                   ? materialName(MaterialKind::UserDefined)
                                   : symbols.at(static_cast<std::size_t>(choices.kind));
  return substitute(choices.statistics == Statistics::FermiDirac ? translate("Materials", "%1・FD統計")
                                                                 : translate("Materials", "%1・MB統計"),
                    {material});
}

std::string modelDescriptionWithParameters(const ModelChoices& choices) {
  std::string text = modelDescription(choices);
  if (choices.kind != MaterialKind::UserDefined) return text;
  const MaterialTexts texts = materialTexts(choices.material);
  const MaterialTexts labels = materialParameterLabels();
  std::string parameters;
  for (int i = 0; i < kMaterialParameterCount; ++i) {
    parameters += (i ? ", " : "") + labels[static_cast<std::size_t>(i)] + " = " + texts[static_cast<std::size_t>(i)];
  }
  return substitute(translate("Materials", "%1（%2）"), {text, parameters});
}

MaterialTexts materialParameterLabels() {
  return {"Eg0 [eV]", "α [eV/K]", "β [K]", translate("Materials", "電子の質量 [m0]"), translate("Materials", "谷の数"),
          translate("Materials", "正孔の質量 [m0]")};
}

MaterialTexts materialTexts(const Material& material) {
  MaterialTexts texts;
  const auto values = parametersOf(material);
  for (std::size_t i = 0; i < texts.size(); ++i) texts[i] = formatNumber(values[i], FloatFormat::ffGeneral, 15, 0);
  return texts;
}

MaterialCheck materialFromTexts(const MaterialTexts& texts, const Material& current) {
  if (texts == materialTexts(current)) return {current, ""};
  std::array<double, kMaterialParameterCount> v{};
  for (std::size_t i = 0; i < texts.size(); ++i) {
    const std::optional<double> value = numberOfText(texts[i]);
    if (!value) {
      return {std::nullopt, notANumberRefusal(materialParameterLabels()[i], texts[i])};
    }
    v[i] = *value;
  }
  return checkedMaterial(v);
}

MaterialCheck checkedMaterial(const std::array<double, kMaterialParameterCount>& parameters) {
  const auto [Eg0, alpha, beta, me, valleys, mh] = parameters;
  const auto refuse = [](const std::string& message) { return MaterialCheck{std::nullopt, message}; };
  if (!(Eg0 > 0)) return refuse(gapAtZeroNotPositiveRefusal());
  // Wider than any semiconductor's (diamond's is 5.5 eV): beyond it the impurities' exponents
  // leave the extended range at every ordinary temperature, and each step would report.
  if (!(Eg0 <= 10)) return refuse(gapAtZeroTooWideRefusal());
  if (!(alpha >= 0)) return refuse(negativeAlphaRefusal());
  if (!(beta > 0)) return refuse(betaNotPositiveRefusal());
  // Eg(T) = Eg0 - alpha T^2/(T + beta) falls as T rises: its least value in 0..1000 K is at 1000 K.
  const double gapAt1000 = Eg0 - alpha * 1000 * 1000 / (1000 + beta);
  if (!(gapAt1000 > 0)) {
    return refuse(gapClosesRefusal(gapAt1000));
  }
  if (!(me > 0)) return refuse(electronMassNotPositiveRefusal());
  if (!(valleys >= 1 && valleys <= 12 && valleys == std::floor(valleys))) {
    return refuse(valleysNotAWholeNumberRefusal());
  }
  if (!(mh > 0)) return refuse(holeMassNotPositiveRefusal());
  return {materialFromParameters(Eg0, alpha, beta, me, valleys, mh), ""};
}

const std::array<std::string, 4>& presetDopingTexts(MaterialKind kind) {
  // Typical shallow dopants (Sze): antimony (39 meV; phosphorus lies 45 meV below Ec) and boron
  // in silicon, antimony and boron in germanium, silicon and zinc in gallium arsenide.
  static const std::array<std::string, 4> silicon = {"1e16", "39", "1e10", "45"};
  static const std::array<std::string, 4> germanium = {"1e16", "9.6", "1e10", "10.4"};
  static const std::array<std::string, 4> galliumArsenide = {"1e16", "5.8", "1e10", "31"};
  switch (kind) {
    case MaterialKind::Germanium: return germanium;
    case MaterialKind::GalliumArsenide: return galliumArsenide;
    default: return silicon;
  }
}

ParameterSettings settingsOfChoices(const ModelChoices& choices) {
  if (choices.isDefault()) return {};
  ParameterSettings settings = {{"material", materialKey(choices.kind)}};
  if (choices.kind == MaterialKind::UserDefined) {
    const auto values = parametersOf(choices.material);
    for (std::size_t i = 0; i < values.size(); ++i) settings.emplace_back(kParameterKeys[i], exactStreamOutputDouble(values[i]));
  }
  settings.emplace_back("statistics", statisticsKey(choices.statistics));
  return settings;
}

ModelChoices choicesOfSettings(const ParameterSettings& settings) {
  ModelChoices choices;
  std::array<std::optional<double>, kMaterialParameterCount> parameters;
  for (const auto& [key, value] : settings) {
    if (key == "material") {
      if (const auto kind = materialKindOfKey(value)) choices.kind = *kind;
    } else if (key == "statistics") {
      if (const auto statistics = statisticsOfKey(value)) choices.statistics = *statistics;
    } else {
      for (std::size_t i = 0; i < kParameterKeys.size(); ++i) {
        if (key != kParameterKeys[i]) continue;
        // The file's numbers are read as the file's own stream input reads them.
        DoubleStreamInput input(value);
        double number = 0;
        if (input.read(number)) parameters[i] = number;
      }
    }
  }
  choices.material = builtInMaterial(choices.kind);
  if (choices.kind == MaterialKind::UserDefined) {
    // The six parameters as the file holds them (silicon's for one it lacks), checked as the
    // dialog checks them; parameters out of bounds leave silicon.
    std::array<double, kMaterialParameterCount> values = parametersOf(kSilicon);
    for (std::size_t i = 0; i < values.size(); ++i) values[i] = parameters[i].value_or(values[i]);
    const MaterialCheck check = checkedMaterial(values);
    if (check.material) {
      choices.material = *check.material;
    } else {
      choices.kind = MaterialKind::Silicon;
    }
  }
  return choices;
}

}  // namespace npc
