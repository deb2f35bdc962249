#pragma once
// Fitting a sample: ND, NA, ΔED and ΔEA (any of them) from measured data, through the exact
// solver at every measured temperature. The fit minimises the squared differences of log10 of the
// quantity (a density, rho, sigma, |R_H|) by Levenberg-Marquardt (GSL's nonlinear least squares).
// That method knows no bounds, so the densities are fitted as their log10 (they stay positive)
// and the levels through a logistic map onto (0, Eg0); the standard errors come back through
// the derivatives of those maps (the delta method), from the covariance scaled by the residual
// variance.
#include <array>
#include <cstddef>
#include <string>
#include <vector>

#include "engine/engine_state.h"

namespace npc {

// What the data are, as the measured data's quantities.
enum class FitQuantity { Electrons, Holes, Resistivity, Conductivity, HallCoefficient, HallDensity };

// The four parameters in the order of the input boxes.
enum FitParameter : std::size_t { FitND, FitDED, FitNA, FitDEA, kFitParameterCount };

struct FitPoint {
  double T = 0;      // [K]
  double value = 0;  // in the quantity's unit (R_H with its sign)
};

struct SampleFit {
  SweepParameters start;     // the boxes' ND, ΔED, NA, ΔEA (the temperatures unused)
  ModelChoices choices;      // material, statistics, mobility model, Hall factor of the next run
  std::array<bool, kFitParameterCount> free{};
  FitQuantity quantity = FitQuantity::Electrons;
  std::vector<FitPoint> points;
};

inline constexpr int kFitIterations = 200;

struct SampleFitResult {
  // Why no fit could be made (then nothing else holds), or why it is not one to trust: a
  // parameter ran to its bound, the iterations ran out. Empty for a converged fit.
  std::string refusal;
  bool made = false;       // a fit was made (its numbers hold), converged or not
  bool converged = false;
  int iterations = 0;
  int points = 0;          // the points fitted
  double rmsDecades = 0;   // sqrt(mean squared residual) in decades
  // Every parameter in box units (cm^-3, meV): the fitted value of a free one, the box's of a
  // fixed one; the standard error of a free one (0 for a fixed one).
  std::array<double, kFitParameterCount> value{}, standardError{};
  std::vector<FitParameter> freeParameters;         // in box order
  std::vector<std::vector<double>> correlation;     // among the free ones, in that order
  std::vector<std::size_t> leftOut;                 // indices of R_H points of the other sign
  std::vector<double> leftOutTemperatures;          // and their temperatures [K]
  std::vector<double> residuals;                    // log10(model) - log10(data) of each fitted point
  std::vector<std::size_t> fitted;                  // the indices of those points
};

// A fault of the solver at some trial (an overflow, say) ends the fit and is raised again as the
// exception it was.
SampleFitResult fitSample(const SampleFit& fit);

// What is said of the R_H points left out, named by their temperatures: "R_H の符号が初期値のモデル
// と逆の点 2 個（450 K, 460 K）は当てはめから外しました。"
std::string fitLeftOutText(const SampleFitResult& result);

// The model's value of the quantity at T for the parameters (box units), through the exact
// solver: what the fit compares with a point (R_H with its sign).
double modelQuantity(const SweepParameters& parameters, const ModelChoices& choices, FitQuantity quantity, double T);

}  // namespace npc
