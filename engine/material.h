#pragma once
// The semiconductor and the statistics the carrier model works with. Silicon with
// Maxwell-Boltzmann statistics is the default, held in exactly the doubles the model has always
// used; other materials and Fermi-Dirac statistics are choices the engine receives with the sweep.
#include <cstdint>

namespace npc {

// The elementary charge q [J/eV], as the model holds it.
inline constexpr double kElementaryCharge = 1.602e-19;

// What a carrier's mobility is made of in the textbook model: its lattice-limited mobility at
// 300 K, the exponent of its temperature dependence (mu_L = mu_L300 (T/300)^-theta) and its
// conductivity mass, which sets ionised-impurity scattering.
struct CarrierTransport {
  double latticeMobility300 = 0;  // [cm^2/Vs]
  double theta = 0;               // exponent of (T/300)
  double conductivityMass = 0;    // [m0]
  bool operator==(const CarrierTransport&) const = default;
};
struct TransportParameters {
  CarrierTransport electrons, holes;
  double relativePermittivity = 0;
  bool operator==(const TransportParameters&) const = default;
};

// A material's parameters: what the user sees and types (Eg0, alpha, beta, the masses, the
// valley count), and the model's constants formed from them.
struct Material {
  double Eg0 = 0;           // band gap at 0 K [eV]
  double alpha = 0;         // Varshni coefficient [eV/K], as the model holds it
  double beta = 0;          // Varshni temperature [K]
  double electronMass = 0;  // density-of-states mass of one conduction-band valley [m0]
  double valleys = 0;       // equivalent conduction-band minima (a whole number, 1 to 12)
  double holeMass = 0;      // density-of-states mass of the valence band [m0]
  // What its mobilities are made of (transport.h); a user-defined material starts with silicon's.
  TransportParameters transport;

  // The model's constants: Eg0 x q, and 2 pi x the masses (pi as 3.141592654), each the double
  // product of those factors in that order.
  double bandGap0Joule = 0;      // [J]
  double electronDosFactor = 0;  // multiplies m0 kB T / h^2 in Nc
  double holeDosFactor = 0;      // the same in Nv

  bool operator==(const Material&) const = default;
};

// A material from its parameters, the constants formed by the model's rule.
constexpr Material materialFromParameters(double Eg0, double alpha, double beta, double electronMass,
                                          double valleys, double holeMass) {
  constexpr double kTwoPi = 2 * 3.141592654;  // the double product, as the model forms it
  Material m;
  m.Eg0 = Eg0;
  m.alpha = alpha;
  m.beta = beta;
  m.electronMass = electronMass;
  m.valleys = valleys;
  m.holeMass = holeMass;
  m.bandGap0Joule = Eg0 * kElementaryCharge;
  m.electronDosFactor = kTwoPi * electronMass;
  m.holeDosFactor = kTwoPi * holeMass;
  return m;
}

// The built-in materials. Silicon's numbers are the model's long-standing ones: Eg0 = 1.12 eV,
// alpha = 4.73 x 0.0001 (the double product), beta = 636 K, 0.33 m0 per valley, 6 valleys, 0.55 m0.
enum class MaterialKind : std::uint8_t { Silicon, Germanium, GalliumArsenide, UserDefined };
// Silicon as the model has always held it: these products give exactly its constants
// (1.7942400000000002e-19 J, 2.07345115164, 3.4557519194000004, alpha 0.00047300000000000006).
inline constexpr Material kSilicon = [] {
  Material m = materialFromParameters(1.12, 4.73 * 0.0001, 636, 0.33, 6, 0.55);
  // Temporary transport parameters, until the physics gives every material its own.
  m.transport = {{1417, 2.42, 0.26}, {470.5, 2.2, 0.39}, 11.7};
  return m;
}();
// Sze, Physics of Semiconductor Devices; the Ioffe semiconductor database.
inline constexpr Material kGermanium = materialFromParameters(0.7437, 4.774e-4, 235, 0.22, 4, 0.34);
inline constexpr Material kGalliumArsenide = materialFromParameters(1.519, 5.405e-4, 204, 0.067, 1, 0.53);
// The built-in material of a kind (silicon for UserDefined).
const Material& builtInMaterial(MaterialKind kind);

enum class Statistics : std::uint8_t { MaxwellBoltzmann, FermiDirac };

// How the mobilities are found (transport.h): lattice and ionised-impurity scattering combined
// (the default), or an empirical fit to measurements.
enum class MobilityModel : std::uint8_t { Textbook, Empirical };
// The Hall factor r_H: 1, or 3 pi/8 for lattice scattering.
enum class HallFactor : std::uint8_t { One, LatticeScattering };

// What a run computes with: the material (its kind, and its parameters) and the statistics.
struct ModelChoices {
  MaterialKind kind = MaterialKind::Silicon;
  Material material = kSilicon;
  Statistics statistics = Statistics::MaxwellBoltzmann;
  // The transport quantities' choices: they change no density, only what transport.h computes.
  MobilityModel mobility = MobilityModel::Textbook;
  HallFactor hallFactor = HallFactor::One;

  // Silicon with Maxwell-Boltzmann statistics: every output exactly as it has always been.
  bool isDefault() const {
    return kind == MaterialKind::Silicon && statistics == Statistics::MaxwellBoltzmann;
  }
  bool operator==(const ModelChoices&) const = default;
};

}  // namespace npc
