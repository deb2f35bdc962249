// The session's commands on files (開く, 保存) and on the model's choices (材料, 統計): the parts of
// Session that read and write the parameter file and keep the boxes' presets with the material.
#include "params/parameter_file.h"
#include "session/session.h"

namespace npc {

// ---- Files ----------------------------------------------------------------------------------

bool Session::load(const std::string& path) {
  if (sweepRunning()) return false;
  bool loaded = false;
  guarded([&] {
    const ParameterReadResult file = readParameterFile(path);
    if (!file.ok()) {
      // Nothing changes: the numbers, the boxes and the results stay as they were.
      showMessage(warningMessage(file.errorText));
      return;
    }
    state_.sweep = fromArray(file.values);
    // A file without settings is silicon with Maxwell-Boltzmann statistics.
    const FileSettings settings = readFileSettings(file.settings);
    choices_ = runChoices_ = settings.choices;
    view_.choicesChanged();
    // A file that names its doping mode lays the panel out for it, without the mode's presets: the
    // boxes take the file's numbers. A file that does not leaves the mode as it is.
    if (settings.mode && *settings.mode != mode_) {
      mode_ = *settings.mode;
      view_.dopingModeChanged(mode_);
    }
    runMode_ = mode_;
    // Every box is written, visible or hidden. The run reads the boxes again, and their texts give
    // back exactly the numbers of the file.
    const auto texts = boxTextsForLoadedValues(file.values);
    for (int box = 1; box <= 7; ++box) writeBox(box, texts[static_cast<std::size_t>(box - 1)], /*given=*/true);
    loaded = true;
    // The file opens and runs; what it said that could not be taken is told once, with what the
    // run computes with instead.
    if (const std::string refused = refusedSettingsText(path, settings); !refused.empty()) {
      showMessage(warningMessage(refused));
    }
  });
  return loaded;
}

RunOutcome Session::open(const std::string& path) { return load(path) ? run() : RunOutcome::Failed; }

bool Session::save(const std::string& path) {
  if (sweepRunning()) return false;
  bool saved = false;
  guarded([&] {
    // The numbers, choices and doping mode of the last run or load, not the box texts.
    const ParameterWriteResult written =
        writeParameterFile(path, toArray(state_.sweep), parameterFileSettings(runChoices_, runMode_));
    saved = written.ok;
    if (!saved) showMessage(warningMessage(saveFailedText(written.errorText)));
  });
  return saved;
}

// ---- The model's choices --------------------------------------------------------------------

void Session::selectMaterial(MaterialKind kind) {
  if (sweepRunning()) return;
  const MaterialKind before = choices_.kind;
  choices_.kind = kind;
  choices_.material = builtInMaterial(kind);
  followMaterialPresets(before);
  view_.choicesChanged();
}

void Session::followMaterialPresets(MaterialKind before) {
  // A box that still shows the previous material's preset in this mode was never typed into:
  // it takes the new material's, so that germanium is not computed with antimony's 39 meV in
  // silicon. What the user typed (or an option, a file or a slider gave) stays, even where it
  // is the same text as the preset.
  const auto previous = presetDopingTexts(before, mode_);
  const auto next = presetDopingTexts(choices_.kind, mode_);
  for (std::size_t i = 0; i < previous.size(); ++i) {
    if (!boxGiven_[i] && boxes_[i] == previous[i] && next[i] != previous[i]) writeBox(static_cast<int>(i) + 1, next[i]);
  }
}

bool Session::defineMaterial(const MaterialTexts& texts, bool keepUnchanged) {
  return defineMaterial(texts, transportTexts(startingTransport(choices_)), keepUnchanged);
}

bool Session::defineMaterial(const MaterialTexts& texts, const TransportTexts& transportGiven, bool keepUnchanged) {
  if (sweepRunning()) return false;
  const MaterialCheck check = materialFromTexts(texts, keepUnchanged ? choices_.material : Material{});
  if (!check.material) {
    showMessage(warningMessage(check.message, userMaterialCaption()));
    return false;
  }
  const TransportParameters& start = startingTransport(choices_);
  const TransportCheck transport = transportFromTexts(transportGiven, start);
  if (!transport.parameters) {
    showMessage(warningMessage(transport.message, userMaterialCaption()));
    return false;
  }
  Material material = *check.material;
  const bool transportChanged = !(*transport.parameters == start);
  if (transportChanged || !keepUnchanged || !(material == choices_.material)) material.transport = *transport.parameters;
  // Unchanged texts keep the material as it is, a built-in one included.
  if (!keepUnchanged || !(material == choices_.material)) {
    const MaterialKind before = choices_.kind;
    choices_.kind = MaterialKind::UserDefined;
    choices_.material = material;
    followMaterialPresets(before);
  }
  view_.choicesChanged();
  return true;
}

void Session::selectStatistics(Statistics statistics) {
  if (sweepRunning()) return;
  choices_.statistics = statistics;
  view_.choicesChanged();
}

void Session::selectMobilityModel(MobilityModel model) {
  if (sweepRunning()) return;
  choices_.mobility = model;
  view_.choicesChanged();
}

void Session::selectHallFactor(HallFactor factor) {
  if (sweepRunning()) return;
  choices_.hallFactor = factor;
  view_.choicesChanged();
}

}  // namespace npc
