// The main window's transport views: the 輸送 tab, whose own tabs hold the mobility, resistivity
// and Hall coefficient charts, shown while 表示 > 輸送 is checked; the choices of オプション >
// 移動度モデル and ホール係数 r_H; and the transport points a run publishes.
#include <QAction>
#include <QTabWidget>
#include <QVBoxLayout>

#include "ui/Unit1.h"

void TForm1::buildTransportViews() {
  // One tab for the three charts, so that the tab bar still holds every tab at the starting size.
  TabSheet6 = new QWidget;
  TabSheet6->setObjectName("TabSheet6");
  PageControl1->addTab(TabSheet6, tr("輸送", "tab"));
  PageControl1->setTabVisible(PageControl1->indexOf(TabSheet6), false);
  auto* pageLayout = new QVBoxLayout(TabSheet6);
  pageLayout->setContentsMargins(0, 0, 0, 0);
  TransportPages = new QTabWidget(TabSheet6);
  TransportPages->setObjectName("TransportPages");
  pageLayout->addWidget(TransportPages);
  const auto sheet = [this](const char* name, const QString& caption, const char* chartName, npc::TransportChart which,
                            npc::ChartWidget*& chart) {
    auto* page = new QWidget;
    page->setObjectName(name);
    TransportPages->addTab(page, caption);
    auto* layout = new QVBoxLayout(page);
    layout->setContentsMargins(4, 4, 4, 4);
    chart = new npc::ChartWidget(page);
    chart->setObjectName(chartName);
    chart->setSettings(npc::transportChartSettings(which));
    layout->addWidget(chart);
    connect(chart, &npc::ChartWidget::saveImageRequested, this, [this, chart] { saveChartPicture(chart); });
    return page;
  };
  MobilitySheet = sheet("MobilitySheet", tr("移動度"), "Chart5", npc::TransportChart::Mobility, Chart5);
  ResistivitySheet = sheet("ResistivitySheet", tr("抵抗率"), "Chart6", npc::TransportChart::Resistivity, Chart6);
  HallSheet = sheet("HallSheet", tr("ホール係数"), "Chart7", npc::TransportChart::HallCoefficient, Chart7);
  transportViews_ = std::make_unique<npc::TransportChartViews>(*Chart5, *Chart6, *Chart7);
}

void TForm1::showTransportViews(const npc::ChartViews& views) {
  transportViews_->showViews(views);
  // The tab stays a tab of its own also while the other charts show side by side: their page
  // holds four charts, and the transport charts are three more.
  PageControl1->setTabVisible(PageControl1->indexOf(TabSheet6), views.transport);
}

void TForm1::transportPointAdded(double x, const npc::TransportPoint& point) {
  transportViews_->addTransportPoint(x, point);
}

void TForm1::MobilityModelClick(QObject* sender) {
  session_.selectMobilityModel(sender == MobilityEmpirical ? npc::MobilityModel::Empirical : npc::MobilityModel::Textbook);
  updateChoiceMenus();  // a choice the session refused leaves the checked item as it was
}

void TForm1::HallFactorClick(QObject* sender) {
  session_.selectHallFactor(sender == HallFactorLattice ? npc::HallFactor::LatticeScattering : npc::HallFactor::One);
  updateChoiceMenus();
}
