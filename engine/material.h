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

// Silicon's transport parameters, which a user-defined material starts with.
// Lattice mobilities: the time-of-flight drift mobilities of high-purity silicon, fitted by
// Canali et al., IEEE Trans. Electron Devices 22, 1045 (1975) as mu_n = 1.43e9 T^-2.42 and
// mu_p = 1.35e8 T^-2.20 cm^2/Vs (as Sze, Physics of Semiconductor Devices, quotes them): 1450 and
// 480 at 300 K. Conductivity masses from the band masses of the Ioffe database, 3/(1/m_l + 2/m_t)
// for the six valleys (m_l = 0.98, m_t = 0.19) and (m_hh^1.5 + m_lh^1.5)/(m_hh^0.5 + m_lh^0.5) for
// the two hole bands (0.49, 0.16). Relative permittivity 11.7 (Ioffe).
inline constexpr TransportParameters kSiliconTransport{{1450, 2.42, 0.26}, {480, 2.20, 0.37}, 11.7};
// Germanium: the lattice mobilities 3900 and 1900 cm^2/Vs at 300 K with the exponents 1.66 and
// 2.33 that Morin and Maita measured, Phys. Rev. 94, 1525 (1954) (Sze; Ioffe: 4.9e7 T^-1.66 and
// 1.05e9 T^-2.33). Conductivity masses as silicon's from the Ioffe band masses (m_l = 1.59,
// m_t = 0.0815; m_hh = 0.33, m_lh = 0.043); relative permittivity 16.2 (Ioffe).
inline constexpr TransportParameters kGermaniumTransport{{3900, 1.66, 0.12}, {1900, 2.33, 0.25}, 16.2};
// Gallium arsenide: 8500 and 400 cm^2/Vs at 300 K (Sze; Ioffe); the electrons' exponent 2.1 of the
// fit to measured lattice mobilities by Sotoodeh et al., J. Appl. Phys. 87, 2890 (2000), the holes'
// 2.1 (Sze). The electrons' mass is the material's own, one valley; the holes' from the Ioffe band
// masses (m_hh = 0.51, m_lh = 0.082) as above. Relative permittivity 12.9 (Ioffe).
inline constexpr TransportParameters kGalliumArsenideTransport{{8500, 2.1, 0.067}, {400, 2.1, 0.39}, 12.9};

// A material from its parameters, the constants formed by the model's rule, with silicon's
// transport parameters unless others are given.
constexpr Material materialFromParameters(double Eg0, double alpha, double beta, double electronMass,
                                          double valleys, double holeMass,
                                          const TransportParameters& transport = kSiliconTransport) {
  constexpr double kTwoPi = 2 * 3.141592654;  // the double product, as the model forms it
  Material m;
  m.Eg0 = Eg0;
  m.alpha = alpha;
  m.beta = beta;
  m.electronMass = electronMass;
  m.valleys = valleys;
  m.holeMass = holeMass;
  m.transport = transport;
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
inline constexpr Material kSilicon = materialFromParameters(1.12, 4.73 * 0.0001, 636, 0.33, 6, 0.55);
// Sze, Physics of Semiconductor Devices; the Ioffe semiconductor database.
inline constexpr Material kGermanium =
    materialFromParameters(0.7437, 4.774e-4, 235, 0.22, 4, 0.34, kGermaniumTransport);
inline constexpr Material kGalliumArsenide =
    materialFromParameters(1.519, 5.405e-4, 204, 0.067, 1, 0.53, kGalliumArsenideTransport);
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
