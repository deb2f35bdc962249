#pragma once
// フィット…: ND, NA, ΔED and ΔEA (those ticked) fitted to a measured data set through the exact
// solver, starting from the boxes. The result shows each free parameter with its standard error,
// their correlations, the RMS residual in decades, the points and iterations and whether the fit
// converged, with the fitted curve over the points and the residuals below. 適用 writes the
// fitted values into the boxes (as 開く writes numbers) and the window runs; キャンセル changes
// nothing.
#include <QDialog>

#include <array>
#include <optional>

#include "engine/sample_fit.h"

class QCheckBox;
class QComboBox;
class QLabel;
class QPushButton;

namespace npc {

class ChartWidget;
class Session;

class FitDialog : public QDialog {
  Q_OBJECT

 public:
  FitDialog(Session& session, QWidget* parent = nullptr);

  // Fits with the ticked parameters to the chosen set, and shows the result (a fit that cannot be
  // made says why, in the result and in a message).
  void fitNow();
  const std::optional<SampleFitResult>& fitResult() const { return result_; }

  QComboBox* dataSet;
  std::array<QCheckBox*, kFitParameterCount> free{};
  QPushButton* fitButton;
  QLabel* summary;
  ChartWidget* fitChart;
  ChartWidget* residualChart;
  QPushButton* applyButton;

 private:
  void showResult();
  Session& session_;
  std::optional<SampleFitResult> result_;
  std::size_t resultSet_ = 0;
};

}  // namespace npc
