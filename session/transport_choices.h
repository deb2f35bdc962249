#pragma once
// The transport choices as the user meets them: the mobility model and the Hall factor (the keys
// of the command line and the parameter file), and the transport parameters
// of a user-defined material: their texts, labels, checks with physical bounds, and their lines in
// the parameter file beside the six band parameters.
#include <array>
#include <optional>
#include <string>

#include "engine/material.h"

namespace npc {

// The keys of the command line and the file: the mobility model "textbook" (lattice and
// ionised-impurity scattering) or "empirical"; the Hall factor "1" (r_H = 1) or "1.18" (3 pi/8,
// lattice scattering).
const std::string& mobilityModelKey(MobilityModel model);
const std::string& hallFactorKey(HallFactor factor);
std::optional<MobilityModel> mobilityModelOfKey(const std::string& key);
std::optional<HallFactor> hallFactorOfKey(const std::string& key);

// A user-defined material's seven transport parameters in the order of the dialog and the file:
// the electrons' lattice mobility at 300 K [cm^2/Vs] and its exponent theta, the same for the
// holes, the electrons' and the holes' conductivity masses [m0], the relative permittivity.
inline constexpr int kTransportParameterCount = 7;
using TransportTexts = std::array<std::string, kTransportParameterCount>;
using TransportNumbers = std::array<double, kTransportParameterCount>;
// Their labels in the dialog and in messages: symbols, the same in every language (n for the
// electrons, p for the holes; mc the conductivity mass, εr the relative permittivity).
TransportTexts transportParameterLabels();
// The file's keys: mun300, thetan, mup300, thetap, mcn, mcp, epsr.
const TransportTexts& transportParameterKeys();
TransportNumbers transportNumbers(const TransportParameters& transport);
// The texts a dialog starts with, each with up to 15 significant digits.
TransportTexts transportTexts(const TransportParameters& transport);
// The transport parameters a user-defined material starts with: its own when the material is one,
// silicon's otherwise.
const TransportParameters& startingTransport(const ModelChoices& choices);

// The parameters from seven numbers, or the message of the first rule broken, in this order:
// each lattice mobility from 1 to 1e6 cm^2/Vs, each theta from 0 to 5, each conductivity mass
// from 0.001 to 100 m0, the relative permittivity from 1 to 1000. `broken` (when given) is set to
// the index of the parameter that broke it.
struct TransportCheck {
  std::optional<TransportParameters> parameters;
  std::string message;  // when refused
};
TransportCheck checkedTransport(const TransportNumbers& numbers, int* broken = nullptr);
// The same from texts; texts equal to `current`'s starting texts give `current` itself.
TransportCheck transportFromTexts(const TransportTexts& texts, const TransportParameters& current);

}  // namespace npc
