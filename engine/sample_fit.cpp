// Fitting a sample's parameters to measured data (sample_fit.h).
#include "engine/sample_fit.h"

#include <gsl/gsl_blas.h>
#include <gsl/gsl_errno.h>
#include <gsl/gsl_matrix.h>
#include <gsl/gsl_multifit_nlinear.h>
#include <gsl/gsl_vector.h>

#include <cmath>
#include <cstdio>
#include <exception>
#include <memory>

#include "engine/carrier_model.h"
#include "engine/fermi_solver.h"
#include "engine/math_routines.h"
#include "engine/teaching_quantities.h"
#include "engine/transport.h"
#include "numbers/translation.h"

namespace npc {

namespace {

// ---- Texts ---------------------------------------------------------------------------------
const char* const kParameterNames[kFitParameterCount] = {"ND", "ΔED", "NA", "ΔEA"};

std::string noFreeParameterText() {
  return translate("Fits", "フィットできません: 自由なパラメータが選ばれていません。");
}
std::string tooFewPointsText(std::size_t points, std::size_t free) {
  return substitute(translate("Fits", "フィットできません: 点が %1 個では足りません（自由なパラメータ %2 個には %3 個以上必要です）。"),
                    {std::to_string(points), std::to_string(free), std::to_string(free + 1)});
}
std::string notPositiveStartText(const char* name) {
  return substitute(translate("Fits", "フィットできません: %1 の初期値が 0 より大きくなければなりません。"), {name});
}
std::string levelStartText(const char* name) {
  return substitute(translate("Fits", "フィットできません: %1 の初期値は 0 より大きく Eg0 より小さくなければなりません。"), {name});
}
std::string noConvergenceText() {
  return translate("Fits", "フィットは 200 回の反復で収束しませんでした。");
}
std::string noProgressText() {
  return translate("Fits", "フィットはこれ以上改善できないところで止まりました（収束していません）。");
}
std::string boundText(const char* name) {
  return substitute(translate("Fits", "フィットは収束しませんでした: %1 が取りうる範囲の端へ向かいました。"), {name});
}

}  // namespace

std::string fitLeftOutText(const SampleFitResult& result) {
  std::string temperatures;
  for (const double T : result.leftOutTemperatures) {
    char text[32];
    std::snprintf(text, sizeof text, "%g K", T);
    temperatures += (temperatures.empty() ? "" : ", ") + std::string(text);
  }
  return substitute(translate("Fits", "R_H の符号が初期値のモデルと逆の点 %1 個（%2）は当てはめから外しました。"),
                    {std::to_string(result.leftOut.size()), temperatures});
}

namespace {

// The densities are fitted as log10 in cm^-3 within these, the levels as a logistic map of
// (0, Eg0); a fit beyond them has run to a bound.
constexpr double kLowestLogDensity = 0;    // 1 cm^-3
constexpr double kHighestLogDensity = 23;  // above every material's atom density
constexpr double kLevelEdge = 1e-9;        // of Eg0, at either end

bool isDensity(FitParameter p) { return p == FitND || p == FitNA; }

double boxValue(const SweepParameters& s, FitParameter p) {
  switch (p) {
    case FitND: return s.ND;
    case FitDED: return s.dED;
    case FitNA: return s.NA;
    default: return s.dEA;
  }
}
void setBoxValue(SweepParameters& s, FitParameter p, double v) {
  switch (p) {
    case FitND: s.ND = v; break;
    case FitDED: s.dED = v; break;
    case FitNA: s.NA = v; break;
    default: s.dEA = v; break;
  }
}

struct Problem {
  const SampleFit& fit;
  std::vector<FitParameter> free;
  std::vector<std::size_t> points;  // the points fitted
  double gapMeV;                    // Eg0 [meV]: the levels' range
  std::exception_ptr fault;         // a fault of the model, raised again once GSL has returned

  double toBox(FitParameter p, double x) const {
    if (isDensity(p)) return std::pow(10.0, x);
    return gapMeV / (1 + std::exp(-x));
  }
  double fromBox(FitParameter p, double v) const {
    if (isDensity(p)) return std::log10(v);
    const double share = v / gapMeV;
    return std::log(share / (1 - share));
  }
  SweepParameters parametersOf(const gsl_vector* x) const {
    SweepParameters s = fit.start;
    for (std::size_t k = 0; k < free.size(); ++k) setBoxValue(s, free[k], toBox(free[k], gsl_vector_get(x, k)));
    return s;
  }
};

// log10 of a model value as the residual takes it: |R_H|; a value no logarithm takes (no carrier
// left in the doubles' range) far below any data.
double logOfModel(double value) {
  const double magnitude = std::fabs(value);
  return magnitude > 0 && std::isfinite(magnitude) ? std::log10(magnitude) : -330;
}

int residuals(const gsl_vector* x, void* data, gsl_vector* f) {
  auto& problem = *static_cast<Problem*>(data);
  // No exception may leave through GSL's C frames: a fault of the model ends the fit, and is
  // raised again after it, as a fault of a run is.
  try {
    const SweepParameters parameters = problem.parametersOf(x);
    for (std::size_t i = 0; i < problem.points.size(); ++i) {
      const FitPoint& point = problem.fit.points[problem.points[i]];
      const double model = modelQuantity(parameters, problem.fit.choices, problem.fit.quantity, point.T);
      gsl_vector_set(f, i, logOfModel(model) - std::log10(std::fabs(point.value)));
    }
  } catch (...) {
    problem.fault = std::current_exception();
    return GSL_EDOM;
  }
  return GSL_SUCCESS;
}

struct Workspace {
  gsl_multifit_nlinear_workspace* w;
  ~Workspace() { gsl_multifit_nlinear_free(w); }
};
struct Matrix {
  gsl_matrix* m;
  ~Matrix() { gsl_matrix_free(m); }
};
struct Vector {
  gsl_vector* v;
  ~Vector() { gsl_vector_free(v); }
};

}  // namespace

double modelQuantity(const SweepParameters& parameters, const ModelChoices& choices, FitQuantity quantity, double T) {
  EngineState state = stateForTemperature(T, parameters, choices);
  DiscardedReports reports;
  solveTemperature(state, reports);
  switch (quantity) {
    case FitQuantity::Electrons: return storeDouble(static_cast<Extended>(state.n) * 1e-6);
    case FitQuantity::Holes: return storeDouble(static_cast<Extended>(state.p) * 1e-6);
    default: break;
  }
  const TransportPoint transport = transportPoint(state, teachingPoint(state));
  switch (quantity) {
    case FitQuantity::Resistivity: return transport.rho;
    case FitQuantity::Conductivity: return transport.sigma;
    case FitQuantity::HallCoefficient: return transport.RH;
    default: return transport.hallDensity;
  }
}

SampleFitResult fitSample(const SampleFit& fit) {
  SampleFitResult result;
  for (std::size_t p = 0; p < kFitParameterCount; ++p) result.value[p] = boxValue(fit.start, static_cast<FitParameter>(p));
  Problem problem{fit, {}, {}, fit.choices.material.Eg0 * 1000, {}};
  for (std::size_t p = 0; p < kFitParameterCount; ++p) {
    if (!fit.free[p]) continue;
    const auto parameter = static_cast<FitParameter>(p);
    problem.free.push_back(parameter);
    const double start = boxValue(fit.start, parameter);
    if (isDensity(parameter) && !(start > 0)) {
      result.refusal = notPositiveStartText(kParameterNames[p]);
      return result;
    }
    if (!isDensity(parameter) && !(start > 0 && start < problem.gapMeV)) {
      result.refusal = levelStartText(kParameterNames[p]);
      return result;
    }
  }
  if (problem.free.empty()) {
    result.refusal = noFreeParameterText();
    return result;
  }
  // R_H is fitted on the points of the sign the model has there at the starting values.
  {
    for (std::size_t i = 0; i < fit.points.size(); ++i) {
      if (fit.quantity == FitQuantity::HallCoefficient &&
          (modelQuantity(fit.start, fit.choices, fit.quantity, fit.points[i].T) < 0) != (fit.points[i].value < 0)) {
        result.leftOut.push_back(i);
        result.leftOutTemperatures.push_back(fit.points[i].T);
        continue;
      }
      problem.points.push_back(i);
    }
  }
  const std::size_t n = problem.points.size(), p = problem.free.size();
  if (n < p + 1) {
    result.refusal = tooFewPointsText(n, p);
    return result;
  }

  gsl_set_error_handler_off();  // GSL's errors come back as status values, never as an abort
  gsl_multifit_nlinear_parameters parameters = gsl_multifit_nlinear_default_parameters();
  // The Jacobian by forward differences, a step wide enough that the solver's last digits do
  // not show in it.
  parameters.h_df = 1e-6;
  // Levenberg's damping, the same in every direction: Marquardt's, scaled by the Jacobian's
  // columns, lets a flat direction of the data (ND and NA rising together with a shallower level,
  // the same curve in freeze-out) run off into a compensated minimum far from the truth.
  parameters.scale = gsl_multifit_nlinear_scale_levenberg;
  Workspace workspace{gsl_multifit_nlinear_alloc(gsl_multifit_nlinear_trust, &parameters, n, p)};
  Vector start{gsl_vector_alloc(p)};
  for (std::size_t k = 0; k < p; ++k) {
    gsl_vector_set(start.v, k, problem.fromBox(problem.free[k], boxValue(fit.start, problem.free[k])));
  }
  gsl_multifit_nlinear_fdf fdf{};
  fdf.f = residuals;
  fdf.df = nullptr;  // finite differences
  fdf.fvv = nullptr;
  fdf.n = n;
  fdf.p = p;
  fdf.params = &problem;
  int status = gsl_multifit_nlinear_init(start.v, &fdf, workspace.w);
  int info = 0;
  if (status == GSL_SUCCESS) {
    status = gsl_multifit_nlinear_driver(kFitIterations, 1e-10, 1e-10, 0, nullptr, nullptr, &info, workspace.w);
  }
  if (problem.fault) std::rethrow_exception(problem.fault);
  result.made = true;
  result.iterations = static_cast<int>(gsl_multifit_nlinear_niter(workspace.w));
  result.points = static_cast<int>(n);
  result.freeParameters = problem.free;
  result.fitted = problem.points;
  const gsl_vector* x = gsl_multifit_nlinear_position(workspace.w);
  const gsl_vector* f = gsl_multifit_nlinear_residual(workspace.w);
  double chi2 = 0;
  gsl_blas_ddot(f, f, &chi2);
  result.rmsDecades = std::sqrt(chi2 / n);
  for (std::size_t i = 0; i < n; ++i) result.residuals.push_back(gsl_vector_get(f, i));

  // The covariance of the fitted (mapped) parameters, scaled by the residual variance; back to
  // box units by the maps' derivatives.
  Matrix covariance{gsl_matrix_alloc(p, p)};
  gsl_multifit_nlinear_covar(gsl_multifit_nlinear_jac(workspace.w), 0.0, covariance.m);
  const double variance = n > p ? chi2 / static_cast<double>(n - p) : 0;
  result.correlation.resize(p);
  for (std::vector<double>& row : result.correlation) row.resize(p);
  for (std::size_t k = 0; k < p; ++k) {
    const FitParameter parameter = problem.free[k];
    const double xk = gsl_vector_get(x, k);
    const double value = problem.toBox(parameter, xk);
    const double error = std::sqrt(std::max(0.0, gsl_matrix_get(covariance.m, k, k) * variance));
    const double slope = isDensity(parameter) ? value * std::log(10.0) : value * (1 - value / problem.gapMeV);
    result.value[parameter] = value;
    result.standardError[parameter] = std::fabs(slope) * error;
    for (std::size_t j = 0; j < p; ++j) {
      const double scale = std::sqrt(gsl_matrix_get(covariance.m, k, k) * gsl_matrix_get(covariance.m, j, j));
      result.correlation[k][j] = scale > 0 ? gsl_matrix_get(covariance.m, k, j) / scale : (k == j ? 1 : 0);
    }
    const double share = isDensity(parameter) ? 0.5 : value / problem.gapMeV;
    if ((isDensity(parameter) && (xk < kLowestLogDensity || xk > kHighestLogDensity)) ||
        (!isDensity(parameter) && (share < kLevelEdge || share > 1 - kLevelEdge))) {
      result.refusal = boundText(kParameterNames[parameter]);
      return result;
    }
  }
  if (status == GSL_EMAXITER) {
    result.refusal = noConvergenceText();
  } else if (status != GSL_SUCCESS) {
    result.refusal = noProgressText();
  } else {
    result.converged = true;
  }
  return result;
}

}  // namespace npc
