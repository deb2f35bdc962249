#pragma once
// What the engine's tests of other materials share: the materials at the edges of what the fast
// solver's proofs meet, the choices of a material and statistics, the math reports collected, and
// the tolerances of a solved level against values computed independently (mpmath).
#include <gtest/gtest.h>

#include <cmath>
#include <span>
#include <string>
#include <vector>

#include "engine/material.h"
#include "engine/math_routines.h"

namespace npc::testing {

// The math reports of a computation, in order.
struct CollectedReports : MathReportSink {
  std::vector<std::string> texts;
  void mathReport(const std::string& text) override { texts.push_back(text); }
};

// The built-in materials, and user-defined ones at the edges of what the proofs meet: a single
// very light valley with heavy holes, and twelve heavy valleys with very light holes, both with
// small gaps (0.02 to 0.03 eV at 1000 K).
struct MaterialCase {
  const char* name;
  Material material;
};
inline const MaterialCase kMaterialCases[] = {
    {"Silicon", kSilicon},
    {"Germanium", kGermanium},
    {"GalliumArsenide", kGalliumArsenide},
    {"LightValleySmallGap", materialFromParameters(0.2, 2e-4, 100, 0.005, 1, 4)},
    {"HeavyValleysLightHoles", materialFromParameters(0.3, 3e-4, 100, 3, 12, 0.02)},
};
// The same without silicon, where tables of fixed values cover it already.
inline const std::span<const MaterialCase> kOtherMaterialCases(std::begin(kMaterialCases) + 1, std::end(kMaterialCases));

inline ModelChoices choicesOf(const Material& material, Statistics statistics) {
  ModelChoices choices;
  choices.kind = material == kSilicon           ? MaterialKind::Silicon
                 : material == kGermanium       ? MaterialKind::Germanium
                 : material == kGalliumArsenide ? MaterialKind::GalliumArsenide
                                                : MaterialKind::UserDefined;
  choices.material = material;
  choices.statistics = statistics;
  return choices;
}

// Tolerances of a solved state against mpmath (test_material_values.cpp says why).
inline constexpr double kDensityTolerance = 1e-10;  // relative, the solved densities'
inline constexpr double kMismatchThreshold = 0.001;  // cm^-3, the bisection's end criterion
inline constexpr double kDonorFractionRounding = 0x1p-63;

inline ::testing::AssertionResult relativelyClose(double actual, double expected, double tolerance) {
  if (actual == expected || std::fabs(actual - expected) <= tolerance * std::fabs(expected))
    return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure() << actual << " differs from " << expected << " by "
                                       << std::fabs(actual - expected) / std::fabs(expected) << " relatively";
}

}  // namespace npc::testing
