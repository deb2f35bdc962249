// The main window's measured data: 測定データを開く…, 測定データを消去, the markers on the charts
// and the slopes read off them with Shift and a drag.
#include <QFile>
#include <QMenu>
#include <QPushButton>

#include <algorithm>

#include "ui/Unit1.h"

// Chart1, Chart2, Chart6 and Chart7 must exist by now, since each is dereferenced here; Chart6 and
// Chart7 come from buildTransportViews. The methods below use measuredViews_ without a null check,
// so this has to run before them.
void TForm1::buildMeasuredDataViews() {
  measuredViews_ = std::make_unique<npc::MeasuredDataViews>(*Chart1, *Chart2);
  // rho and sigma on the resistivity chart, R_H (as |R_H|) on the Hall chart.
  measuredViews_->addChart(npc::MeasuredQuantity::Resistivity, *Chart6);
  measuredViews_->addChart(npc::MeasuredQuantity::Conductivity, *Chart6);
  measuredViews_->addChart(npc::MeasuredQuantity::HallCoefficient, *Chart7);
  for (npc::ChartWidget* c : {Chart1, Chart2, Chart6, Chart7}) {
    connect(c, &npc::ChartWidget::slopeRangeChosen, this,
            [this, c](double fromT, double toT) { session_.guarded([&] { readSlope(c, fromT, toT); }); });
  }
  measuredDataOpenDialog.title = tr("測定データを開く");
  measuredDataOpenDialog.filter = tr("測定データ(*.txt *.csv *.tsv *.dat);;すべてのファイル(*)");
  measuredDataOpenDialog.defaultSuffix = QString();
  measuredDataOpenDialog.sharedFolder = &resultsFolder_;
}

void TForm1::addMeasuredDataItems() {
  ClearMeasuredData = ViewMenu->addAction(tr("測定データを消去"));
  ClearMeasuredData->setObjectName("ClearMeasuredData");
  connect(ClearMeasuredData, &QAction::triggered, this, [this] {
    session_.guarded([this] {
      // Cleared separately because MeasuredDataViews::show resets the markers alone; a slope line
      // would otherwise stay after its points had gone.
      measuredViews_->clearSlope();
      session_.clearMeasuredData();
    });
  });
  ViewPlainSlope = ViewMenu->addAction(tr("補正なしの当てはめも表示"));
  ViewPlainSlope->setObjectName("ViewPlainSlope");
  ViewPlainSlope->setCheckable(true);
}

void TForm1::OpenMeasuredData1Click(QObject*) {
  session_.guarded([this] {
    if (sweepRunning() || !measuredDataOpenDialog.Execute(this)) return;
    const QString path = measuredDataOpenDialog.FileName;
    const std::optional<npc::MeasuredDataChoice> choice = measuredDataDialog.ask(this, path, measuredDataChoice_);
    if (!choice) return;
    // Kept once confirmed, so the next file is offered the same columns; Cancel leaves the earlier
    // choice.
    measuredDataChoice_ = *choice;
    session_.openMeasuredData(QFile::encodeName(path).toStdString(), choice->quantity, choice->axis);
  });
}

void TForm1::measuredDataChanged() {
  // NA > ND sends Hall density sets to the holes' chart; when the two are equal they stay on the
  // electrons' chart.
  measuredViews_->show(session_.measuredData(), state.sweep.NA > state.sweep.ND);
  FitMeasuredData1->setEnabled(!sweepRunning() && !session_.measuredData().empty());
}

void TForm1::FitMeasuredData1Click(QObject*) {
  session_.guarded([this] {
    if (sweepRunning() || session_.measuredData().empty()) return;
    npc::FitDialog dialog(session_, this);
    bool applied = false;
    // exec is not called on this path, so the script has to accept or reject the dialog itself;
    // without that the result stays Rejected and no run starts.
    if (fitDialogScript) {
      fitDialogScript(dialog);
      applied = dialog.QDialog::result() == QDialog::Accepted;
    } else {
      applied = dialog.exec() == QDialog::Accepted;
    }
    // 適用 wrote the fitted values into the boxes: the run shows the fitted model over the data.
    if (applied) Button1Click(Button1);
  });
}

void TForm1::readSlope(npc::ChartWidget* chart, double fromT, double toT) {
  const bool holesMajority = state.sweep.NA > state.sweep.ND;
  // The newest data set drawn on this chart with two points in the range; else the run's curve.
  const std::vector<npc::MeasuredData>& sets = session_.measuredData();
  std::optional<npc::SlopeReading> reading;
  // Counts down without the unsigned index wrapping: three sets are tried as 2, 1, 0, and an empty
  // list goes straight to the run's curve.
  for (std::size_t i = sets.size(); i-- > 0 && !reading;) {
    if (measuredViews_->chartOf(sets[i].quantity, holesMajority) != chart) continue;
    const auto inRange = std::count_if(sets[i].points.begin(), sets[i].points.end(),
                                       [&](const npc::MeasuredPoint& p) { return p.T >= fromT && p.T <= toT; });
    // A refused reading still ends the search, so no older set is tried after it. Both ends of the
    // range count: from 200 to 300, points at 200, 250 and 310 give two.
    if (inRange >= 2) reading = session_.slopeOfMeasuredData(i, fromT, toT);
  }
  if (!reading) {
    const npc::SlopeQuantity quantity = chart == Chart2   ? npc::SlopeQuantity::Holes
                                        : chart == Chart6 ? npc::SlopeQuantity::Resistivity
                                        : chart == Chart7 ? npc::SlopeQuantity::HallCoefficient
                                                          : npc::SlopeQuantity::Electrons;
    reading = session_.slopeOfRun(quantity, fromT, toT);
  }
  // A refusal returns before showSlope, which begins by clearing the old lines, so a slope drawn
  // earlier stays on its chart.
  if (!reading->ok()) {
    session_.showMessage(npc::warningMessage(reading->refusal));
    return;
  }
  measuredViews_->showSlope(*chart, *reading, ViewPlainSlope->isChecked());
}
