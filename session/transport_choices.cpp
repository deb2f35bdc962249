#include "session/transport_choices.h"

#include <cmath>

#include "numbers/errors.h"
#include "numbers/number_text.h"
#include "numbers/translation.h"
#include "session/choice_texts.h"

namespace npc {

namespace {

const std::array<std::string, 2> kMobilityModelKeys = {"textbook", "empirical"};
// 1.18 is 3 pi/8 = 1.1781 as the command line and the file name it.
const std::array<std::string, 2> kHallFactorKeys = {"1", "1.18"};
const TransportTexts kTransportKeys = {"mun300", "thetan", "mup300", "thetap", "mcn", "mcp", "epsr"};

// The bounds of each parameter, in the order of the dialog. Lattice mobilities of the
// semiconductors lie between a few cm^2/Vs (oxides) and some 80 000 (InSb's electrons); theta
// between about 1 and 3; conductivity masses as the density-of-states masses; the relative
// permittivity of the semiconductors between about 4 and 20 (a few oxides reach hundreds).
struct Bounds {
  double low, high;
};
const std::array<Bounds, kTransportParameterCount> kBounds = {
    {{1, 1e6}, {0, 5}, {1, 1e6}, {0, 5}, {0.001, 100}, {0.001, 100}, {1, 1000}}};

std::string outOfBoundsRefusal(const std::string& label, const Bounds& bounds) {
  const auto number = [](double v) { return formatNumber(v, FloatFormat::ffGeneral, 15, 0); };
  return substitute(translate("Materials", "%1 は %2 から %3 までにしてください。"),
                    {label, number(bounds.low), number(bounds.high)});
}

}  // namespace

const std::string& mobilityModelKey(MobilityModel model) {
  return kMobilityModelKeys.at(static_cast<std::size_t>(model));
}
const std::string& hallFactorKey(HallFactor factor) { return kHallFactorKeys.at(static_cast<std::size_t>(factor)); }

std::optional<MobilityModel> mobilityModelOfKey(const std::string& key) {
  return choiceOfKey<MobilityModel>(kMobilityModelKeys, key);
}
std::optional<HallFactor> hallFactorOfKey(const std::string& key) { return choiceOfKey<HallFactor>(kHallFactorKeys, key); }

TransportTexts transportParameterLabels() {
  // Symbols, as Eg0, α and β are: the same in every language.
  return {"μL300,n [cm²/Vs]", "θn", "μL300,p [cm²/Vs]", "θp", "mc,n [m0]", "mc,p [m0]", "εr"};
}

const TransportTexts& transportParameterKeys() { return kTransportKeys; }

TransportNumbers transportNumbers(const TransportParameters& t) {
  return {t.electrons.latticeMobility300, t.electrons.theta, t.holes.latticeMobility300, t.holes.theta,
          t.electrons.conductivityMass,   t.holes.conductivityMass, t.relativePermittivity};
}

TransportTexts transportTexts(const TransportParameters& transport) {
  TransportTexts texts;
  const TransportNumbers numbers = transportNumbers(transport);
  for (std::size_t i = 0; i < texts.size(); ++i) texts[i] = formatNumber(numbers[i], FloatFormat::ffGeneral, 15, 0);
  return texts;
}

const TransportParameters& startingTransport(const ModelChoices& choices) {
  return choices.kind == MaterialKind::UserDefined ? choices.material.transport : kSilicon.transport;
}

TransportCheck checkedTransport(const TransportNumbers& numbers, int* broken) {
  const TransportTexts labels = transportParameterLabels();
  for (std::size_t i = 0; i < numbers.size(); ++i) {
    // A NaN fails both comparisons.
    if (numbers[i] >= kBounds[i].low && numbers[i] <= kBounds[i].high) continue;
    if (broken) *broken = static_cast<int>(i);
    return {std::nullopt, outOfBoundsRefusal(labels[i], kBounds[i])};
  }
  TransportParameters t;
  t.electrons = {numbers[0], numbers[1], numbers[4]};
  t.holes = {numbers[2], numbers[3], numbers[5]};
  t.relativePermittivity = numbers[6];
  return {t, ""};
}

TransportCheck transportFromTexts(const TransportTexts& texts, const TransportParameters& current) {
  if (texts == transportTexts(current)) return {current, ""};
  TransportNumbers numbers{};
  for (std::size_t i = 0; i < texts.size(); ++i) {
    const std::optional<double> value = numberOfText(texts[i]);
    if (!value) {
      return {std::nullopt, notANumberRefusal(transportParameterLabels()[i], texts[i])};
    }
    numbers[i] = *value;
  }
  return checkedTransport(numbers);
}

}  // namespace npc
