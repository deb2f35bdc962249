#include "session/model_choices.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "numbers/errors.h"
#include "numbers/exact_number_text.h"
#include "numbers/number_text.h"
#include "numbers/translation.h"
#include "session/choice_texts.h"
#include "session/transport_choices.h"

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
std::string gapAtZeroNotPositiveRefusal() { return translate("Materials", "Eg0 は 0 より大きくしてください。"); }
std::string gapAtZeroTooWideRefusal() { return translate("Materials", "Eg0 は 10 eV 以下にしてください。"); }
std::string alphaOutOfBoundsRefusal() { return translate("Materials", "α は 0 から 0.01 eV/K までにしてください。"); }
std::string betaOutOfBoundsRefusal() { return translate("Materials", "β は 1 から 100000 K までにしてください。"); }
// The gap closes within the temperatures a sweep may reach: gapAt1000 is Eg(1000 K).
std::string gapClosesRefusal(double gapAt1000) {
  return substitute(
      translate("Materials", "禁制帯幅 Eg(T) = Eg0 − αT²/(T + β) が 1000 K までに 0 以下になります（1000 K で %1 eV）。"),
      {formatNumber(gapAt1000, FloatFormat::ffGeneral, 6, 0)});
}
std::string electronMassOutOfBoundsRefusal() {
  return translate("Materials", "電子の質量は 0.001 から 100 m0 までにしてください。");
}
std::string valleysNotAWholeNumberRefusal() {
  return translate("Materials", "谷の数は 1 から 12 までの整数にしてください。");
}
std::string holeMassOutOfBoundsRefusal() {
  return translate("Materials", "正孔の質量は 0.001 から 100 m0 までにしてください。");
}

// The parameters' indices in the order of the dialog and the file.
enum MaterialParameter { kEg0 = 0, kAlpha = 1, kBeta = 2, kElectronMass = 3, kValleys = 4, kHoleMass = 5 };

// One rule that six parameters break: the parameters it is about (a file's warning names their
// lines) and what the dialog says.
struct MaterialRefusal {
  std::vector<int> parameters;
  std::string message;
};

// Every rule the six parameters break, in the order they are checked (the dialog shows the
// first). The bounds hold every semiconductor and leave the model's arithmetic in range; a NaN
// fails every comparison and so every rule it meets.
std::vector<MaterialRefusal> materialRefusals(const std::array<double, kMaterialParameterCount>& parameters) {
  const auto [Eg0, alpha, beta, me, valleys, mh] = parameters;
  std::vector<MaterialRefusal> refusals;
  if (!(Eg0 > 0)) refusals.push_back({{kEg0}, gapAtZeroNotPositiveRefusal()});
  // Wider than any semiconductor's (diamond's is 5.5 eV): beyond it the impurities' exponents
  // leave the extended range at every ordinary temperature, and each step would report.
  else if (!(Eg0 <= 10)) refusals.push_back({{kEg0}, gapAtZeroTooWideRefusal()});
  // Varshni's alpha of the semiconductors lies near 1e-4 to 1e-3 eV/K: 0.01 is ten times the
  // largest. The gap shrinks as T rises; a gap that grew is no material this model knows.
  const bool alphaInBounds = alpha >= 0 && alpha <= 0.01;
  if (!alphaInBounds) refusals.push_back({{kAlpha}, alphaOutOfBoundsRefusal()});
  // Varshni's beta is of the order of the Debye temperature (about 100 to 1000 K).
  const bool betaInBounds = beta >= 1 && beta <= 1e5;
  if (!betaInBounds) refusals.push_back({{kBeta}, betaOutOfBoundsRefusal()});
  if (Eg0 > 0 && Eg0 <= 10 && alphaInBounds && betaInBounds) {
    // Eg(T) = Eg0 - alpha T^2/(T + beta) falls as T rises: its least value in 0..1000 K is at 1000 K.
    const double gapAt1000 = Eg0 - alpha * 1000 * 1000 / (1000 + beta);
    if (!(gapAt1000 > 0)) refusals.push_back({{kEg0, kAlpha, kBeta}, gapClosesRefusal(gapAt1000)});
  }
  // Effective masses of the semiconductors lie between about 0.01 m0 (InSb's electrons) and a
  // few m0. Far outside, the densities of states take the carrier densities and the Fermi level
  // to the ends of the extended range (the level itself to about 1e-4932 eV), or to infinity.
  if (!(me >= 0.001 && me <= 100)) refusals.push_back({{kElectronMass}, electronMassOutOfBoundsRefusal()});
  if (!(valleys >= 1 && valleys <= 12 && valleys == std::floor(valleys))) {
    refusals.push_back({{kValleys}, valleysNotAWholeNumberRefusal()});
  }
  if (!(mh >= 0.001 && mh <= 100)) refusals.push_back({{kHoleMass}, holeMassOutOfBoundsRefusal()});
  return refusals;
}

std::array<double, kMaterialParameterCount> parametersOf(const Material& m) {
  return {m.Eg0, m.alpha, m.beta, m.electronMass, m.valleys, m.holeMass};
}


}  // namespace

std::string notANumberRefusal(const std::string& label, const std::string& text) {
  return substitute(translate("Materials", "%1：'%2' は数値ではありません。"), {label, text});
}

std::optional<double> numberOfText(const std::string& text) {
  try {
    const double value = storeDouble(parseNumberText(text));
    if (std::isfinite(value)) return value;
  } catch (const Exception&) {
  }
  return std::nullopt;
}

std::string materialName(MaterialKind kind) {
  return translate("Materials", kMaterialNames.at(static_cast<std::size_t>(kind)));
}
std::string statisticsName(Statistics s) {
  return translate("Materials", kStatisticsNames.at(static_cast<std::size_t>(s)));
}
const std::string& materialKey(MaterialKind kind) { return kMaterialKeys.at(static_cast<std::size_t>(kind)); }
const std::string& statisticsKey(Statistics s) { return kStatisticsKeys.at(static_cast<std::size_t>(s)); }

std::optional<MaterialKind> materialKindOfKey(const std::string& key) { return choiceOfKey<MaterialKind>(kMaterialKeys, key); }
std::optional<Statistics> statisticsOfKey(const std::string& key) { return choiceOfKey<Statistics>(kStatisticsKeys, key); }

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
  const std::vector<MaterialRefusal> refusals = materialRefusals(parameters);
  if (!refusals.empty()) return {std::nullopt, refusals.front().message};
  const auto [Eg0, alpha, beta, me, valleys, mh] = parameters;
  Material material = materialFromParameters(Eg0, alpha, beta, me, valleys, mh);
  material.transport = kSilicon.transport;  // a user-defined material's mobilities start as silicon's
  return {material, ""};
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

std::array<std::string, 4> presetDopingTexts(MaterialKind kind, DopingMode mode) {
  std::array<std::string, 4> texts = presetDopingTexts(kind);
  if (!modeShowsDonors(mode)) texts[0] = texts[1] = "0";
  if (!modeShowsAcceptors(mode)) texts[2] = texts[3] = "0";
  return texts;
}

// ---- The parameter file's settings ------------------------------------------------------------

namespace {

const std::array<std::string, 3> kDopingModeKeys = {"donors", "acceptors", "both"};

// A value as a warning shows it: cut short after a few dozen bytes (a value may run to
// thousands), at the start of a character.
std::string shownValue(const std::string& value) {
  constexpr std::size_t kShownBytes = 40;
  if (value.size() <= kShownBytes) return value;
  std::size_t cut = kShownBytes;
  while (cut > 0 && (static_cast<unsigned char>(value[cut]) & 0xC0) == 0x80) --cut;
  return value.substr(0, cut) + "…";
}

// A value that is one number and nothing else, read as the file's own numbers are read (the
// stream input of a double, which refuses nan, inf and numbers beyond the double range).
std::optional<double> fileNumber(const std::string& value) {
  DoubleStreamInput input(value);
  double number = 0;
  if (!input.read(number) || input.position() != value.size()) return std::nullopt;
  return number;
}

std::string unknownMaterialReason(const std::string& value) {
  return substitute(translate("Files", "材料 '%1' はありません（si, ge, gaas, user のどれかです）。"), {value});
}
std::string unknownStatisticsReason(const std::string& value) {
  return substitute(translate("Files", "統計 '%1' はありません（mb, fd のどちらかです）。"), {value});
}
std::string unknownMobilityReason(const std::string& value) {
  return substitute(translate("Files", "移動度モデル '%1' はありません（textbook, empirical のどちらかです）。"), {value});
}
std::string unknownHallFactorReason(const std::string& value) {
  return substitute(translate("Files", "ホール因子 '%1' はありません（1, 1.18 のどちらかです）。"), {value});
}
std::string unknownModeReason(const std::string& value) {
  return substitute(translate("Files", "ドーピングの種類 '%1' はありません（donors, acceptors, both のどれかです）。"),
                    {value});
}

}  // namespace

ParameterSettings settingsOfChoices(const ModelChoices& choices) {
  ParameterSettings settings;
  if (!choices.isDefault()) {
    settings.emplace_back("material", materialKey(choices.kind));
    if (choices.kind == MaterialKind::UserDefined) {
      const auto values = parametersOf(choices.material);
      for (std::size_t i = 0; i < values.size(); ++i) settings.emplace_back(kParameterKeys[i], exactStreamOutputDouble(values[i]));
      const TransportNumbers transport = transportNumbers(choices.material.transport);
      for (std::size_t i = 0; i < transport.size(); ++i) {
        settings.emplace_back(transportParameterKeys()[i], exactStreamOutputDouble(transport[i]));
      }
    }
    settings.emplace_back("statistics", statisticsKey(choices.statistics));
  }
  // The transport choices only when they are not the default: a file of the default choices stays
  // as it always was.
  if (choices.mobility != MobilityModel::Textbook) settings.emplace_back("mobility", mobilityModelKey(choices.mobility));
  if (choices.hallFactor != HallFactor::One) settings.emplace_back("hall-factor", hallFactorKey(choices.hallFactor));
  return settings;
}

ParameterSettings parameterFileSettings(const ModelChoices& choices, DopingMode mode) {
  ParameterSettings settings = settingsOfChoices(choices);
  // Both impurities is the mode a file without the line opens in: nothing is written for it, so
  // that the starting values' file stays as it always was.
  if (mode != DonorsAndAcceptors) settings.emplace_back("mode", kDopingModeKeys.at(static_cast<std::size_t>(mode)));
  return settings;
}

FileSettings readFileSettings(const ParameterSettings& settings) {
  FileSettings read;
  ModelChoices& choices = read.choices;
  // Each refusal with the line it names, its place among the file's lines kept for the order of
  // the warning.
  std::vector<std::pair<std::size_t, std::string>> refused;
  const auto refuse = [&](std::size_t line, const std::string& reason) {
    const auto& [key, value] = settings[line];
    refused.emplace_back(line, substitute(translate("Files", "「%1=%2」：%3"), {key, shownValue(value), reason}));
  };
  // The line that gave each parameter its value (the last one of its key counts), and the
  // values: silicon's where the file says nothing.
  std::array<std::optional<std::size_t>, kMaterialParameterCount> parameterLines;
  std::array<bool, kMaterialParameterCount> notANumber{};
  std::array<double, kMaterialParameterCount> parameters = parametersOf(kSilicon);
  // The same for the transport parameters.
  std::array<std::optional<std::size_t>, kTransportParameterCount> transportLines;
  std::array<bool, kTransportParameterCount> transportNotANumber{};
  TransportNumbers transport = transportNumbers(kSilicon.transport);
  for (std::size_t line = 0; line < settings.size(); ++line) {
    const auto& [key, value] = settings[line];
    if (key == "material") {
      if (const auto kind = materialKindOfKey(value)) {
        choices.kind = *kind;
      } else {
        refuse(line, unknownMaterialReason(shownValue(value)));
      }
    } else if (key == "statistics") {
      if (const auto statistics = statisticsOfKey(value)) {
        choices.statistics = *statistics;
      } else {
        refuse(line, unknownStatisticsReason(shownValue(value)));
      }
    } else if (key == "mobility") {
      if (const auto model = mobilityModelOfKey(value)) {
        choices.mobility = *model;
      } else {
        refuse(line, unknownMobilityReason(shownValue(value)));
      }
    } else if (key == "hall-factor") {
      if (const auto factor = hallFactorOfKey(value)) {
        choices.hallFactor = *factor;
      } else {
        refuse(line, unknownHallFactorReason(shownValue(value)));
      }
    } else if (key == "mode") {
      const auto found = std::find(kDopingModeKeys.begin(), kDopingModeKeys.end(), value);
      if (found != kDopingModeKeys.end()) {
        read.mode = static_cast<DopingMode>(found - kDopingModeKeys.begin());
      } else {
        refuse(line, unknownModeReason(shownValue(value)));
        read.modeRefused = true;
      }
    } else if (const auto parameter = std::find(kParameterKeys.begin(), kParameterKeys.end(), key);
               parameter != kParameterKeys.end()) {
      const auto i = static_cast<std::size_t>(parameter - kParameterKeys.begin());
      parameterLines[i] = line;
      const std::optional<double> number = fileNumber(value);
      notANumber[i] = !number;
      if (number) parameters[i] = *number;
    } else if (const auto parameter = std::find(transportParameterKeys().begin(), transportParameterKeys().end(), key);
               parameter != transportParameterKeys().end()) {
      const auto i = static_cast<std::size_t>(parameter - transportParameterKeys().begin());
      transportLines[i] = line;
      const std::optional<double> number = fileNumber(value);
      transportNotANumber[i] = !number;
      if (number) transport[i] = *number;
    }
    // Keys of no setting this program has (a newer program's) are left alone.
  }
  choices.material = builtInMaterial(choices.kind);
  if (choices.kind == MaterialKind::UserDefined) {
    // The six parameters as the file holds them (silicon's for one it lacks), checked by the
    // dialog's rules; one refused parameter refuses the material as a whole, and the run computes
    // with silicon. The rest are checked with silicon's standing in for the numbers refused.
    const MaterialTexts labels = materialParameterLabels();
    bool materialRefused = false;
    for (std::size_t i = 0; i < parameters.size(); ++i) {
      if (!notANumber[i]) continue;
      refuse(*parameterLines[i], notANumberRefusal(labels[i], shownValue(settings[*parameterLines[i]].second)));
      parameters[i] = parametersOf(kSilicon)[i];
      materialRefused = true;
    }
    // Silicon's own values keep every rule, so each refusal names a line of the file.
    for (const MaterialRefusal& refusal : materialRefusals(parameters)) {
      for (const int i : refusal.parameters) {
        if (const auto& line = parameterLines[static_cast<std::size_t>(i)]) refuse(*line, refusal.message);
      }
      materialRefused = true;
    }
    // The transport parameters by the same rules, each refused one named by its line.
    const TransportTexts transportLabels = transportParameterLabels();
    const TransportNumbers siliconTransport = transportNumbers(kSilicon.transport);
    for (std::size_t i = 0; i < transport.size(); ++i) {
      if (!transportNotANumber[i]) continue;
      refuse(*transportLines[i],
             substitute(translate("Materials", "%1：'%2' は数値ではありません。"),
                        {transportLabels[i], shownValue(settings[*transportLines[i]].second)}));
      transport[i] = siliconTransport[i];
      materialRefused = true;
    }
    TransportCheck transportCheck;
    for (int broken = -1; !(transportCheck = checkedTransport(transport, &broken)).parameters; broken = -1) {
      // Silicon's own values keep every rule: each refusal names a line, and the loop ends.
      const auto i = static_cast<std::size_t>(broken);
      if (transportLines[i]) refuse(*transportLines[i], transportCheck.message);
      transport[i] = siliconTransport[i];
      materialRefused = true;
    }
    if (materialRefused) {
      choices.kind = MaterialKind::Silicon;
      read.userMaterialRefused = true;
    } else {
      choices.material = *checkedMaterial(parameters).material;
      choices.material.transport = *transportCheck.parameters;
    }
  }
  std::stable_sort(refused.begin(), refused.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
  for (auto& [line, text] : refused) read.refusedLines.push_back(std::move(text));
  return read;
}

std::string refusedSettingsText(const std::string& fileName, const FileSettings& read) {
  if (read.refusedLines.empty()) return "";
  std::string text = substitute(translate("Files", "ファイル「%1」の次の行は受け付けられませんでした。"), {fileName});
  for (const std::string& line : read.refusedLines) text += line;
  if (read.userMaterialRefused) text += translate("Files", "ユーザー定義の材料は使いません。");
  const ModelChoices& choices = read.choices;
  text += substitute(translate("Files", "%1、%2統計で計算します。"),
                     {materialName(choices.kind), statisticsName(choices.statistics)});
  if (read.modeRefused && !read.mode) text += translate("Files", "ドーピングの種類は今のままです。");
  text += translate("Files", "保存すると、計算に使った設定が書かれます。");
  return text;
}

}  // namespace npc
