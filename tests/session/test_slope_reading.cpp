// Activation energies read off the model's own curves: what each regime's textbook formula says
// the slope must give, from the exact densities of a run.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <fstream>

#include "engine/carrier_model.h"
#include "engine/material.h"
#include "recording_session_view.h"
#include "session/chart_views.h"
#include "session/session.h"
#include "session/slope_reading.h"

namespace npc {
namespace {

// The run of the boxes' texts (ND, ΔED, NA, ΔEA, Tstart, Tend, Tstep), read off from fromT to toT.
SlopeRun runOf(const std::array<const char*, 7>& texts, double fromT, double toT) {
  testing::RecordingSessionView view;
  SessionOptions options;
  options.threads = 2;
  Session session(view, options);
  for (int box = 1; box <= 7; ++box) session.setInputText(box, texts[box - 1]);
  EXPECT_EQ(session.run(), RunOutcome::Completed);
  SlopeRun run(fromT, toT, std::atof(texts[0]), std::atof(texts[2]));
  EXPECT_EQ(view.teaching.size(), view.series[0].size());
  for (std::size_t i = 0; i < view.series[0].size() && i < view.teaching.size(); ++i)
    run.add(1000 / view.series[0][i].first, view.series[0][i].second, view.series[1][i].second, view.teaching[i]);
  return run;
}

TEST(SlopeReading, TheCorrectedSlopeGivesWhatEachRegimesFormulaSays) {
  // Undoped silicon, 500 to 1000 K: half the gap extrapolated linearly to 0 K from the range's
  // middle in 1000/T (1.5, T = 666.7 K). With Eg = Eg0 - a T^2/(T + b),
  // Eg - T dEg/dT = Eg0 + a b T^2/(T + b)^2.
  {
    const SlopeReading r = runOf({"0", "45", "0", "45", "500", "1000", "5"}, 500, 1000).read(SlopeQuantity::Electrons);
    ASSERT_TRUE(r.ok()) << r.refusal;
    EXPECT_EQ(r.regime.regime, Regime::Intrinsic);
    EXPECT_EQ(r.correction, SlopeCorrection::ThreeHalves);
    const double T = 1000 / 1.5, a = kSilicon.alpha, b = kSilicon.beta;
    const double extrapolated = kSilicon.Eg0 + a * b * T * T / ((T + b) * (T + b));
    EXPECT_NEAR(r.correctedEnergy, extrapolated / 2, 0.02 * extrapolated / 2);
    EXPECT_GT(std::fabs(r.plainEnergy - r.correctedEnergy), 0.02);  // the correction matters
  }
  // ND 1e15, no acceptors, 20 to 50 K: freeze-out, n = sqrt(Nc ND/2) e^(-ΔED/2kT).
  {
    const SlopeReading r = runOf({"1e15", "45", "0", "45", "20", "50", "0.5"}, 20, 50).read(SlopeQuantity::Electrons);
    ASSERT_TRUE(r.ok()) << r.refusal;
    EXPECT_EQ(r.regime.regime, Regime::FreezeOut);
    EXPECT_FALSE(r.regime.compensated);
    EXPECT_EQ(r.correction, SlopeCorrection::ThreeQuarters);
    EXPECT_NEAR(r.correctedEnergy, 0.045 / 2, 0.1 * 0.045 / 2);
    EXPECT_NE(slopeReadingText(r, false).find("ΔED/2"), std::string::npos) << slopeReadingText(r, false);
  }
  // ND 1e15, NA 1e14: n lies below NA- and n = Nc (ND - NA)/(2 NA) e^(-ΔED/kT).
  {
    const SlopeReading r = runOf({"1e15", "45", "1e14", "45", "20", "50", "0.5"}, 20, 50).read(SlopeQuantity::Electrons);
    ASSERT_TRUE(r.ok()) << r.refusal;
    EXPECT_EQ(r.regime.regime, Regime::FreezeOut);
    EXPECT_TRUE(r.regime.compensated);
    EXPECT_EQ(r.correction, SlopeCorrection::ThreeHalves);
    EXPECT_NEAR(r.correctedEnergy, 0.045, 0.1 * 0.045);
    EXPECT_NE(slopeReadingText(r, false).find("補償あり"), std::string::npos) << slopeReadingText(r, false);
  }
  // Holes of a p-type sample in freeze-out read the acceptor level.
  {
    const SlopeReading r = runOf({"0", "45", "1e15", "45", "20", "50", "0.5"}, 20, 50).read(SlopeQuantity::Holes);
    ASSERT_TRUE(r.ok()) << r.refusal;
    EXPECT_TRUE(r.holes);
    EXPECT_NEAR(r.correctedEnergy, 0.045 / 2, 0.1 * 0.045 / 2);
    EXPECT_NE(slopeReadingText(r, true).find("ΔEA/2"), std::string::npos);
    EXPECT_NE(slopeReadingText(r, true).find("補正なし"), std::string::npos);
  }
}

TEST(SlopeReading, OfPointsAndWhatItRefuses) {
  // An exact exponential with its T^(3/2) prefactor: the corrected slope gives its energy back.
  std::vector<SlopeSample> points;
  const double k = kBoltzmann / kElementaryCharge;
  for (double T = 100; T <= 200; T += 10) points.push_back({T, 1e19 * std::pow(T, 1.5) * std::exp(-0.3 / (k * T))});
  const SlopeRegime intrinsic{Regime::Intrinsic, false, false};
  const SlopeReading n = readSlope(SlopeQuantity::Electrons, points, 200, 100, intrinsic);
  ASSERT_TRUE(n.ok());
  EXPECT_NEAR(n.correctedEnergy, 0.3, 1e-9);
  EXPECT_EQ(n.points, 11);
  EXPECT_NEAR(n.correctedLine.valueAt(150), points[5].y, 1e-9 * points[5].y);
  // rho of the same rises with 1/T: a positive energy, read without correction, as an estimate.
  std::vector<SlopeSample> rho;
  for (const SlopeSample& s : points) rho.push_back({s.T, 1 / s.y});
  const SlopeReading r = readSlope(SlopeQuantity::Resistivity, rho, 100, 200, intrinsic);
  ASSERT_TRUE(r.ok());
  EXPECT_EQ(r.correction, SlopeCorrection::None);
  EXPECT_GT(r.correctedEnergy, 0.3);
  EXPECT_NE(slopeReadingText(r, false).find("目安"), std::string::npos);
  // |R_H| goes as 1/n: the inverse correction gives the energy back.
  std::vector<SlopeSample> hall;
  for (const SlopeSample& s : points) hall.push_back({s.T, -1 / (kElementaryCharge * s.y)});
  const SlopeReading h = readSlope(SlopeQuantity::HallCoefficient, hall, 100, 200, intrinsic);
  ASSERT_TRUE(h.ok());
  EXPECT_NEAR(h.correctedEnergy, 0.3, 1e-9);
  EXPECT_FALSE(h.holes);

  // Refusals: a sign change of R_H, fewer than two temperatures.
  hall.back().y = -hall.back().y;
  EXPECT_NE(readSlope(SlopeQuantity::HallCoefficient, hall, 100, 200, intrinsic).refusal.find("符号"), std::string::npos);
  EXPECT_FALSE(readSlope(SlopeQuantity::Electrons, points, 100, 105, intrinsic).ok());
  EXPECT_FALSE(readSlope(SlopeQuantity::Electrons, {{150, 1}, {150, 2}}, 100, 200, intrinsic).ok());
  EXPECT_FALSE(readSlope(SlopeQuantity::Electrons, {{150, 1}, {160, 0}}, 100, 200, intrinsic).ok());  // 0 left out
}

TEST(SlopeReading, TextsAndKeys) {
  EXPECT_EQ(activationEnergyText(0.5612), "Eₐ = 0.561 eV");
  EXPECT_EQ(activationEnergyText(0.02264), "Eₐ = 22.6 meV");
  EXPECT_STREQ(correctionKey(SlopeCorrection::ThreeQuarters), "T^3/4");
  EXPECT_STREQ(correctionKey(SlopeCorrection::ThreeHalves), "T^3/2");
  EXPECT_STREQ(correctionKey(SlopeCorrection::None), "none");
}

}  // namespace
}  // namespace npc

namespace npc {
namespace {

// The window's session reads slopes off the rows it keeps, and off measured data sets with the
// run's regime: the same reading as from the published points.
TEST(SlopeReading, TheSessionReadsTheRunsRowsAndMeasuredDataAlike) {
  testing::RecordingSessionView view;
  SessionOptions options;
  options.threads = 2;
  Session session(view, options);
  const char* texts[] = {"1e15", "45", "1e14", "45", "20", "50", "0.5"};
  for (int box = 1; box <= 7; ++box) session.setInputText(box, texts[box - 1]);
  ASSERT_EQ(session.run(), RunOutcome::Completed);
  const SlopeReading rows = session.slopeOfRun(SlopeQuantity::Electrons, 20, 50);
  ASSERT_TRUE(rows.ok()) << rows.refusal;
  EXPECT_TRUE(rows.regime.compensated);
  EXPECT_EQ(rows.points, 61);
  EXPECT_NEAR(rows.correctedEnergy, 0.045, 0.0045);

  // The run's n column as a measured data file: its slope is the rows' own.
  std::string file = "T,n\n";
  for (const auto& [x, n] : view.series[0]) file += std::to_string(1000 / x) + "," + std::to_string(n) + "\n";
  const std::string path = ::testing::TempDir() + "npcalc-slope-measured.csv";
  { std::ofstream(path) << file; }
  ASSERT_TRUE(session.openMeasuredData(path, MeasuredQuantity::Electrons, MeasuredAxis::Temperature));
  const SlopeReading measured = session.slopeOfMeasuredData(0, 20, 50);
  ASSERT_TRUE(measured.ok()) << measured.refusal;
  EXPECT_EQ(measured.regime.regime, Regime::FreezeOut);
  EXPECT_TRUE(measured.regime.compensated);
  EXPECT_NEAR(measured.correctedEnergy, rows.correctedEnergy, 1e-4 * rows.correctedEnergy);
  // Data sets survive Run and Clear; a fifth is refused with a message; 測定データを消去 removes all.
  session.clear();
  EXPECT_EQ(session.measuredData().size(), 1u);
  for (int box = 1; box <= 7; ++box) session.setInputText(box, texts[box - 1]);
  ASSERT_EQ(session.run(), RunOutcome::Completed);
  EXPECT_EQ(session.measuredData().size(), 1u);
  for (int i = 0; i < 3; ++i) ASSERT_TRUE(session.openMeasuredData(path, MeasuredQuantity::Electrons, MeasuredAxis::Temperature));
  const std::size_t messages = view.messages.size();
  EXPECT_FALSE(session.openMeasuredData(path, MeasuredQuantity::Electrons, MeasuredAxis::Temperature));
  ASSERT_EQ(view.messages.size(), messages + 1);
  EXPECT_NE(view.messages.back().text.find("4 組まで"), std::string::npos);
  EXPECT_EQ(session.measuredData().size(), 4u);
  session.clearMeasuredData();
  EXPECT_TRUE(session.measuredData().empty());
  std::remove(path.c_str());
}

}  // namespace
}  // namespace npc

namespace npc {
namespace {

// With the transport view on, the run's rho and R_H are read too: rho's slope as an estimate, and
// none across R_H's sign change.
TEST(SlopeReading, TheSessionReadsTheRunsResistivityAndHallCoefficient) {
  testing::RecordingSessionView view;
  SessionOptions options;
  options.threads = 2;
  Session session(view, options);
  ChartViews views;
  views.transport = true;
  session.setChartViews(views);
  const char* texts[] = {"0", "45", "1e15", "45", "300", "700", "5"};
  for (int box = 1; box <= 7; ++box) session.setInputText(box, texts[box - 1]);
  ASSERT_EQ(session.run(), RunOutcome::Completed);
  // Intrinsic from about 500 K: rho falls as the gap's carriers come, by about Eg/2.
  const SlopeReading rho = session.slopeOfRun(SlopeQuantity::Resistivity, 600, 700);
  ASSERT_TRUE(rho.ok()) << rho.refusal;
  EXPECT_EQ(rho.correction, SlopeCorrection::None);
  EXPECT_GT(rho.correctedEnergy, 0.4);
  EXPECT_LT(rho.correctedEnergy, 0.8);
  // R_H of this p-type sample changes sign between 450 and 600 K.
  const SlopeReading across = session.slopeOfRun(SlopeQuantity::HallCoefficient, 400, 700);
  EXPECT_FALSE(across.ok());
  EXPECT_NE(across.refusal.find("符号"), std::string::npos);
  const SlopeReading below = session.slopeOfRun(SlopeQuantity::HallCoefficient, 300, 400);
  EXPECT_TRUE(below.ok()) << below.refusal;
  EXPECT_TRUE(below.holes);
}

}  // namespace
}  // namespace npc
