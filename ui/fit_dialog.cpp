// The fit dialog (fit_dialog.h).
#include "ui/fit_dialog.h"

#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QDialogButtonBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>

#include "session/grid_cells.h"
#include "session/session.h"
#include "ui/chart_catalogue.h"
#include "ui/chart_widget.h"

namespace npc {

namespace {

// Indexed by FitParameter, like free, chosen and the result's value arrays, so the order here must
// stay that of the enum. The texts are UTF-8 and go through QString::fromUtf8.
const char* const kNames[kFitParameterCount] = {"ND", "ΔED", "NA", "ΔEA"};
const char* const kUnits[kFitParameterCount] = {"cm⁻³", "meV", "cm⁻³", "meV"};

// Densities and level depths share one parameter index. This split decides that a density is
// written with an exponent and a depth in meV is not.
bool isDensity(std::size_t p) { return p == FitND || p == FitNA; }

QString numberText(std::size_t p, double value) {
  return QString::fromStdString(gridNumberText(value, isDensity(p) ? FloatFormat::ffExponent : FloatFormat::ffGeneral));
}

// Starts from the settings of chart 1 and replaces only what differs, so whatever is not assigned
// here stays as on that chart. On the logarithmic scale the readout uses exponents, while the
// linear residuals get two-decimal labels.
ChartSettings fitSettings(const QString& title, AxisScale scale, const QString& axis) {
  ChartSettings s = settingsForChart(1);
  s.title = title;
  s.subtitle.clear();
  s.leftAxisScale = scale;
  s.leftAxisTitle = axis;
  s.legendLabel = QCoreApplication::translate("FitDialog", "フィット");
  s.readoutSymbol = QStringLiteral("y");
  s.readoutUnit.clear();
  s.readoutInExponentForm = scale == AxisScale::Logarithmic;
  if (scale == AxisScale::Linear) s.leftLabelPattern = "0.00";
  return s;
}

// The fitted curve is drawn with this many points across the data's temperatures.
constexpr int kCurvePoints = 120;

}  // namespace

// Keeps a reference to the session, which must outlive the dialog. The data set list is filled
// once, here, and a position in it is used later as the index into session.measuredData().
FitDialog::FitDialog(Session& session, QWidget* parent) : QDialog(parent), session_(session) {
  setObjectName("FitDialog");
  setWindowTitle(QCoreApplication::translate("FitDialog", "フィット"));
  auto* layout = new QVBoxLayout(this);
  auto* top = new QHBoxLayout;
  dataSet = new QComboBox(this);
  dataSet->setObjectName("FitDataSet");
  const std::vector<MeasuredData>& sets = session.measuredData();
  for (const MeasuredData& set : sets) {
    dataSet->addItem(QString::fromStdString(set.name + "  (" + measuredQuantityLabel(set.quantity) + ")"));
  }
  // Preselects the last set: with three sets the index is 2. With none it is -1, which leaves the
  // box without a selection.
  dataSet->setCurrentIndex(static_cast<int>(sets.size()) - 1);
  top->addWidget(new QLabel(QCoreApplication::translate("FitDialog", "データ:"), this));
  top->addWidget(dataSet, 1);
  layout->addLayout(top);
  auto* ticks = new QHBoxLayout;
  ticks->addWidget(new QLabel(QCoreApplication::translate("FitDialog", "自由なパラメータ:"), this));
  for (std::size_t p = 0; p < kFitParameterCount; ++p) {
    free[p] = new QCheckBox(QString::fromUtf8(kNames[p]), this);
    free[p]->setObjectName(QStringLiteral("FitFree%1").arg(p));
    // ΔEA starts unticked and is therefore held; the other three start free.
    free[p]->setChecked(p != FitDEA);
    ticks->addWidget(free[p]);
  }
  fitButton = new QPushButton(QCoreApplication::translate("FitDialog", "フィット"), this);
  fitButton->setObjectName("FitButton");
  ticks->addStretch();
  ticks->addWidget(fitButton);
  layout->addLayout(ticks);

  summary = new QLabel(QCoreApplication::translate("FitDialog", "初期値は入力欄の値です。"), this);
  summary->setObjectName("FitSummary");
  summary->setWordWrap(true);
  summary->setTextInteractionFlags(Qt::TextSelectableByMouse);
  summary->setMinimumHeight(96);
  summary->setAlignment(Qt::AlignTop | Qt::AlignLeft);
  layout->addWidget(summary);

  fitChart = new ChartWidget(this);
  fitChart->setObjectName("FitChart");
  fitChart->setMinimumSize(480, 300);
  residualChart = new ChartWidget(this);
  residualChart->setObjectName("ResidualChart");
  residualChart->setMinimumSize(480, 170);
  layout->addWidget(fitChart, 3);
  layout->addWidget(residualChart, 2);

  auto* buttons = new QDialogButtonBox(this);
  applyButton = buttons->addButton(QCoreApplication::translate("FitDialog", "適用"), QDialogButtonBox::AcceptRole);
  applyButton->setObjectName("FitApply");
  // Stays disabled until showResult finds a converged fit.
  applyButton->setEnabled(false);
  buttons->addButton(QString::fromStdString(buttonCaption(MessageBoxAnswer::Cancel)), QDialogButtonBox::RejectRole);
  connect(buttons, &QDialogButtonBox::accepted, this, [this] {
    // The result is tested again here, not just through the button's enabled state: without a
    // converged fit nothing is written and the dialog stays open.
    if (result_ && result_->converged) {
      session_.applyFit(*result_);
      accept();
    }
  });
  connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
  layout->addWidget(buttons);
  connect(fitButton, &QPushButton::clicked, this, &FitDialog::fitNow);
}

// Collects the ticks and the chosen set, runs the fit through the session, then lets showResult
// redraw everything from result_ and resultSet_.
void FitDialog::fitNow() {
  std::array<bool, kFitParameterCount> chosen{};
  for (std::size_t p = 0; p < kFitParameterCount; ++p) chosen[p] = free[p]->isChecked();
  // No selection gives -1, which would turn into a huge number as an unsigned index, so it is
  // raised to 0 first.
  const std::size_t set = static_cast<std::size_t>(std::max(0, dataSet->currentIndex()));
  // Cleared before the fit, so that if no new result is assigned the earlier one can be neither
  // shown nor applied.
  result_.reset();
  session_.guarded([&] { result_ = session_.fitMeasuredData(set, chosen); });
  // Remembered because the user may pick another set afterwards, while showResult must draw the
  // points that were fitted.
  resultSet_ = set;
  showResult();
  // Comes after showResult, so the text and charts behind the message already belong to this fit.
  if (result_ && !result_->converged) session_.showMessage(warningMessage(result_->refusal));
}

// Clears both charts first, so the early returns leave them empty. No result gives an empty
// summary, a fit that was not made gives just its refusal, and a fit that was made but did not
// converge is still drawn in full, with 適用 disabled.
void FitDialog::showResult() {
  applyButton->setEnabled(result_ && result_->converged);
  fitChart->clearSeries();
  residualChart->clearSeries();
  for (ChartWidget* chart : {fitChart, residualChart}) {
    for (int i = 0; i < chart->overlayCount(); ++i) chart->clearOverlay(i);
  }
  if (!result_) {
    summary->setText(QString());
    return;
  }
  const SampleFitResult& r = *result_;
  QString lines;
  if (!r.made) {
    summary->setText(QString::fromStdString(r.refusal));
    return;
  }
  for (const FitParameter p : r.freeParameters) {
    lines += QStringLiteral("%1 = %2 ± %3 %4\n").arg(QString::fromUtf8(kNames[p]), numberText(p, r.value[p]),
                                                    numberText(p, r.standardError[p]), QString::fromUtf8(kUnits[p]));
  }
  // A single free parameter has no pair to correlate. The matrix is indexed by position in
  // freeParameters, not by parameter: with ND and NA free, a = 0 and b = 1 read correlation[0][1]
  // and print ND–NA. Three free parameters give three pairs.
  if (r.freeParameters.size() > 1) {
    QStringList pairs;
    for (std::size_t a = 0; a < r.freeParameters.size(); ++a) {
      for (std::size_t b = a + 1; b < r.freeParameters.size(); ++b) {
        pairs << QStringLiteral("%1–%2 %3").arg(QString::fromUtf8(kNames[r.freeParameters[a]]),
                                                 QString::fromUtf8(kNames[r.freeParameters[b]]),
                                                 QString::number(r.correlation[a][b], 'f', 3));
      }
    }
    lines += QCoreApplication::translate("FitDialog", "相関: ") + pairs.join(QStringLiteral(", ")) + '\n';
  }
  // The refusal text is inserted last, so a percent sign with a digit in it is not taken for a
  // placeholder.
  lines += QCoreApplication::translate("FitDialog", "RMS 残差 %1 桁、%2 点、反復 %3 回、%4")
               .arg(QString::number(r.rmsDecades, 'g', 3))
               .arg(r.points)
               .arg(r.iterations)
               .arg(r.converged ? QCoreApplication::translate("FitDialog", "収束しました") : QString::fromStdString(r.refusal));
  if (!r.leftOut.empty()) lines += '\n' + QString::fromStdString(fitLeftOutText(r));
  summary->setText(lines);

  // The points, the fitted curve over their temperatures, and the residuals (model - data, in
  // decades) below.
  const MeasuredData& data = session_.measuredData().at(resultSet_);
  const QString unit = QString::fromStdString(measuredQuantityLabel(data.quantity));
  // The points and the curve are drawn as absolute values, since a logarithmic axis cannot show a
  // negative number. The bars in the axis title say so for the Hall coefficient.
  fitChart->setSettings(fitSettings(QCoreApplication::translate("FitDialog", "フィット"), AxisScale::Logarithmic,
                                    data.quantity == MeasuredQuantity::HallCoefficient ? "|" + unit + "|" : unit));
  residualChart->setSettings(fitSettings(QCoreApplication::translate("FitDialog", "残差（桁）"), AxisScale::Linear, QCoreApplication::translate("FitDialog", "log10(モデル/測定)")));
  // The overlays are added at the first drawn fit and used again as number 0 afterwards, so
  // repeated fits do not pile them up.
  if (fitChart->overlayCount() == 0) {
    OverlayStyle points;
    points.colour = QColor::fromRgb(okabe_ito::kBlack);
    points.width = 1.5;
    points.marker = MarkerShape::Circle;
    points.legendLabel = QString::fromStdString(data.name);
    fitChart->addOverlay(points);
    points.legendLabel.clear();
    residualChart->addOverlay(points);
  }
  // An overlay kept from an earlier fit still carries that fit's set name, so the label is renewed
  // each time.
  OverlayStyle named = fitChart->overlayStyle(0);
  named.legendLabel = QString::fromStdString(data.name);
  fitChart->setOverlayStyle(0, named);
  double lowest = data.points.front().T, highest = lowest;
  // r.fitted holds indices into data.points, and r.residuals runs parallel to r.fitted. With
  // fitted = {0, 2, 3}, i = 1 takes data.points[2] and residuals[1].
  for (std::size_t i = 0; i < r.fitted.size(); ++i) {
    const MeasuredPoint& p = data.points[r.fitted[i]];
    lowest = std::min(lowest, p.T);
    highest = std::max(highest, p.T);
    fitChart->addOverlayPoint(0, 1000 / p.T, std::fabs(p.value));
    residualChart->addOverlayPoint(0, 1000 / p.T, r.residuals[i]);
  }
  fitChart->setOverlayVisible(0, true);
  residualChart->setOverlayVisible(0, true);
  // Takes all four values from the result, the held ones as well, because the model needs a
  // complete set.
  SweepParameters fitted;
  fitted.ND = r.value[FitND];
  fitted.dED = r.value[FitDED];
  fitted.NA = r.value[FitNA];
  fitted.dEA = r.value[FitDEA];
  session_.guarded([&] {
    // Converted by number, so both enums must list their quantities in the same order.
    const auto quantity = static_cast<FitQuantity>(static_cast<int>(data.quantity));
    // Both ends are included, giving 121 steps. For 100 K to 400 K, x runs from 2.5 to 10, and i =
    // 60 gives 6.25, which 1000 / x turns back into 160 K.
    for (int i = 0; i <= kCurvePoints; ++i) {
      // Evenly in 1000/T, as the chart's axis runs.
      const double x = 1000 / highest + (1000 / lowest - 1000 / highest) * i / kCurvePoints;
      const double value = modelQuantity(fitted, session_.choices(), quantity, 1000 / x);
      // Zero and non-finite values have no place on a logarithmic axis, so those points are left
      // out.
      if (std::isfinite(value) && value != 0) fitChart->addPoint(x, std::fabs(value));
    }
  });
  // The zero line of the residuals.
  residualChart->addPoint(1000 / highest, 0);
  residualChart->addPoint(1000 / lowest, 0);
}

}  // namespace npc
