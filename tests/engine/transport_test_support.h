#pragma once
// What the transport tests share: the transport point of one solved temperature, computed the way
// a sweep's worker computes it (solve, then the teaching point, then the transport point).
#include "engine/fermi_solver.h"
#include "engine/teaching_quantities.h"
#include "engine/transport.h"
#include "material_test_cases.h"

namespace npc::testing {

struct Sample {
  const Material& material;
  double ND, dED, NA, dEA;
  Statistics statistics = Statistics::MaxwellBoltzmann;
};

struct SolvedTransport {
  EngineState state;
  TransportPoint point;
};

inline SolvedTransport solvedTransport(const Sample& sample, double T, MobilityModel model,
                                       HallFactor hallFactor = HallFactor::One) {
  ModelChoices choices = choicesOf(sample.material, sample.statistics);
  choices.mobility = model;
  choices.hallFactor = hallFactor;
  SolvedTransport out{stateForTemperature(T, {sample.ND, sample.dED, sample.NA, sample.dEA, 0, 0, 0}, choices), {}};
  DiscardedReports reports;
  solveTemperature(out.state, reports);
  out.point = transportPoint(out.state, teachingPoint(out.state));
  return out;
}

}  // namespace npc::testing
