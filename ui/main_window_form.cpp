// The main window's form: its controls in their places as the window was designed, the menu
// with its items, and the tab order. The commands behind them are in Unit1.cpp.
#include <QAction>
#include <QActionGroup>
#include <QFrame>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>

#include <array>
#include <memory>
#include <tuple>
#include <utility>
#include <vector>

#include "ui/Unit1.h"
#include "ui/explore_window.h"
#include "ui/fonts.h"

namespace {

using npc::kGothicFamily;
using npc::pixelFont;

// The size is taken from the font in force at this moment. A caller that changes the font
// afterwards must call adjustSize again, as is done for Label15.
QLabel* label(const QString& text, QWidget* parent, int left, int top) {
  auto* l = new QLabel(text, parent);
  l->move(left, top);
  l->adjustSize();  // labels size themselves to their text
  return l;
}

// The default size is that of the impurity and temperature boxes; the verdict box passes its own
// width. No object name is set here, so the caller has to give one.
QLineEdit* edit(QWidget* parent, int left, int top, int width = 57, int height = 20) {
  auto* e = new QLineEdit(parent);
  e->setGeometry(left, top, width, height);
  e->setTextMargins(0, 0, 0, 0);
  return e;
}

QPushButton* button(const QString& text, QWidget* parent, int left, int top) {
  auto* b = new QPushButton(text, parent);
  b->setGeometry(left, top, 65, 25);
  b->setAutoDefault(false);  // Return in a box does not start a command
  b->setDefault(false);
  return b;
}

}  // namespace

// The order of construction matters: the tab pages come first, then the charts on them, then the
// views that work on the charts, and last the feed that is handed both charts and views. The grid,
// the save dialogs and the verdict panel follow.
void TForm1::buildResultViews(QWidget* client) {
  PageControl1 = new QTabWidget(client);
  PageControl1->setObjectName("PageControl1");
  PageControl1->setGeometry(248, 48, 417, 393);
  // The page is made without a parent because addTab hands it to the tab widget, which then owns
  // it. Tabs appear in the order of the calls.
  const auto sheet = [this](const char* name, const QString& caption) {
    auto* page = new QWidget;
    page->setObjectName(name);
    PageControl1->addTab(page, caption);
    return page;
  };
  TabSheet1 = sheet("TabSheet1", tr("電子濃度"));
  TabSheet2 = sheet("TabSheet2", tr("正孔濃度"));
  TabSheet3 = sheet("TabSheet3", tr("フェルミ準位"));
  TabSheet4 = sheet("TabSheet4", tr("結果"));
  TabSheet5 = sheet("TabSheet5", tr("イオン化率"));
  // The page stays in the tab widget with only its tab hidden, so it keeps its index and its chart
  // can be built and fed like the others. The index is looked up from the page and not written as
  // a number.
  PageControl1->setTabVisible(PageControl1->indexOf(TabSheet5), false);
  // The charts side by side (表示 > 並べて表示): a page of the tab area only while it shows.
  SideBySideSheet = new QWidget(PageControl1);
  SideBySideSheet->setObjectName("SideBySideSheet");
  SideBySideSheet->hide();
  PageControl1->setCurrentWidget(TabSheet1);

  // The position is relative to the page, so all the charts sit at the same place on their sheets.
  // The number picks the chart's starting settings.
  const auto makeChart = [](QWidget* page, const char* name, int number) {
    auto* c = new npc::ChartWidget(page);
    c->setObjectName(name);
    c->setGeometry(8, 8, 385, 345);
    c->setSettings(npc::ChartWidget::settingsForChart(number));
    return c;
  };
  Chart1 = makeChart(TabSheet1, "Chart1", 1);
  Chart2 = makeChart(TabSheet2, "Chart2", 2);
  Chart3 = makeChart(TabSheet3, "Chart3", 3);
  // Number 3 is only a starting point here: the next line replaces the settings with those of the
  // ionisation chart.
  Chart4 = makeChart(TabSheet5, "Chart4", 3);
  Chart4->setSettings(npc::ionisationChartSettings());
  // Takes the four charts by reference, so they must all exist by now and must outlive the views.
  teachingViews_ = std::make_unique<npc::TeachingChartViews>(*Chart1, *Chart2, *Chart3, *Chart4);
  buildTransportViews();
  buildMeasuredDataViews();
  // The feed receives plain pointers, read once here. Both view objects therefore have to be in
  // place before this line, and replacing either later would leave the feed with a stale pointer.
  sweepFeed_ = std::make_unique<npc::SweepFeed>(std::array{Chart1, Chart2, Chart3}, Chart4, teachingViews_.get(),
                                                transportViews_.get());
  // The three series share one feed and differ only in their number, 1 to 3, so what is added to
  // them arrives in a single place.
  Series1 = new npc::FedSeries(*sweepFeed_, 1);
  Series2 = new npc::FedSeries(*sweepFeed_, 2);
  Series3 = new npc::FedSeries(*sweepFeed_, 3);

  // The view works on the session's own grid through a pointer, so the session must live as long
  // as the view does.
  StringGrid1 = new npc::ResultsGridView(TabSheet4, &session_.grid());
  StringGrid1->setObjectName("StringGrid1");
  StringGrid1->setGeometry(0, 0, 409, 353);
  // The marker asks the session each time it is called, so it follows a new run without being set
  // again. Row 0 is excluded whatever the session's set contains.
  StringGrid1->grid().setRowMarker([this](int row) { return row > 0 && session_.notNeutral().contains(row); });

  // These two dialogs are given no shared folder, so opening or saving a parameter file does not
  // move the folder in which results are saved.
  SaveDialog1 = new npc::FileDialog(npc::FileDialog::Kind::Save);
  OpenDialog1 = new npc::FileDialog(npc::FileDialog::Kind::Open);

  // Taking results out: the context menus of the grid and the charts.
  csvSaveDialog.title = tr("CSVで保存");
  csvSaveDialog.filter = QStringLiteral("CSV(*.csv)");
  csvSaveDialog.defaultSuffix = QStringLiteral("csv");
  csvSaveDialog.presetName = tr("結果.csv");
  // The CSV, picture and report dialogs point to the same string: after a CSV is saved in one
  // folder, the picture dialog opens there as well. The string must outlive all three.
  csvSaveDialog.sharedFolder = &resultsFolder_;
  pictureSaveDialog.title = tr("画像を保存");
  pictureSaveDialog.filter = tr("PNG画像(*.png);;SVG画像(*.svg)");
  // Agrees with the first filter entry, PNG. Unlike the CSV and report dialogs, this one gets no
  // preset name here.
  pictureSaveDialog.defaultSuffix = QStringLiteral("png");
  pictureSaveDialog.sharedFolder = &resultsFolder_;
  reportSaveDialog.title = tr("PDFレポートを保存");
  reportSaveDialog.filter = tr("PDF文書(*.pdf)");
  reportSaveDialog.defaultSuffix = QStringLiteral("pdf");
  reportSaveDialog.presetName = tr("レポート.pdf");
  reportSaveDialog.sharedFolder = &resultsFolder_;
  connect(StringGrid1, &npc::ResultsGridView::saveCsvRequested, this, [this] { saveResultsCsv(); });
  // The chart is captured by value, so each connection keeps its own and the picture saved is that
  // of the chart whose menu was used.
  for (npc::ChartWidget* c : {Chart1, Chart2, Chart3, Chart4}) {
    connect(c, &npc::ChartWidget::saveImageRequested, this, [this, c] { saveChartPicture(c); });
  }

  Panel1 = new QFrame(client);
  Panel1->setObjectName("Panel1");
  Panel1->setGeometry(496, 0, 161, 41);
  Panel1->setFrameStyle(QFrame::Panel | QFrame::Raised);
  Label15 = label(tr("ｐｎ判定"), Panel1, 8, 16);
  Label15->setObjectName("Label15");
  // Set after label() has measured the text in the default font, which is why adjustSize is called
  // once more below; otherwise the larger bold text could be cut off.
  Label15->setFont(pixelFont(kGothicFamily, 16, /*bold=*/true));
  // Changes a copy of the label's palette, so only the text colour is fixed and the other colours
  // stay as they were.
  QPalette black = Label15->palette();
  black.setColor(QPalette::WindowText, Qt::black);
  Label15->setPalette(black);
  Label15->adjustSize();
  Edit8 = edit(Panel1, 72, 16, 81, 20);
  Edit8->setObjectName("Edit8");
  ModelLabel = new QLabel(Panel1);
  ModelLabel->setObjectName("ModelLabel");
  // Covers y from 2 to 15, just above the verdict label and its box, which start at 16. A taller
  // font would run into them.
  ModelLabel->setGeometry(8, 2, 145, 13);
  ModelLabel->setFont(pixelFont(kGothicFamily, 10));
  ModelLabel->hide();

  // The status line under the panels, shown only while the last run has something to say.
  StatusLine = new QLabel(client);
  StatusLine->setObjectName("StatusLine");
  // Starts two pixels below the tab area, whose lower edge is at 48 + 393 = 441.
  StatusLine->setGeometry(8, 443, 677, 16);
  StatusLine->setFont(pixelFont(kGothicFamily, 12));
  // Plain text, so a character such as < in a message is shown as it is and not read as markup.
  StatusLine->setTextFormat(Qt::PlainText);
  StatusLine->hide();
}

// Builds the left half of the window. Controls placed in a group box use coordinates relative to
// that box: Edit1 at (112, 24) inside GroupBox1 at (16, 112) appears at (128, 136) of the client
// area.
void TForm1::buildInputPanel(QWidget* client) {
  RadioGroup1 = new npc::RadioGroup(
      {tr("ドナーのみ"), tr("アクセプタのみ"), tr("ドナーとアクセプタ")},
      /*itemIndex=*/2, client);
  RadioGroup1->setObjectName("RadioGroup1");
  RadioGroup1->setGeometry(8, 16, 121, 65);
  // Connected after the group has been built with its third item chosen, so RadioGroup1Click does
  // not run for that starting choice.
  connect(RadioGroup1, &npc::RadioGroup::Click, this, [this] { RadioGroup1Click(RadioGroup1); });

  GroupBox1 = new QGroupBox(client);
  GroupBox1->setObjectName("GroupBox1");
  GroupBox1->setGeometry(16, 112, 225, 177);
  Edit1 = edit(GroupBox1, 112, 24);
  Edit2 = edit(GroupBox1, 112, 56);
  // Each label's top lies 8 pixels below that of its box, 32 against 24 in this row. Move the two
  // together, along with the unit label on the right.
  Label1 = label(tr("ドナー密度ND"), GroupBox1, 32, 32);
  Label2 = label(tr("ドナー準位ΔED"), GroupBox1, 24, 64);
  Edit3 = edit(GroupBox1, 112, 88);
  Edit4 = edit(GroupBox1, 112, 120);
  Label3 = label(tr("アクセプタ密度NA"), GroupBox1, 16, 96);
  Label4 = label(tr("アクセプタ準位ΔEA"), GroupBox1, 8, 128);
  Label5 = label(QStringLiteral("[cm^-3]"), GroupBox1, 176, 32);
  Label6 = label(QStringLiteral("[meV]"), GroupBox1, 176, 64);
  Label7 = label(QStringLiteral("[cm^-3]"), GroupBox1, 176, 96);
  Label8 = label(QStringLiteral("[meV]"), GroupBox1, 176, 128);

  Button1 = button(tr("実行"), client, 168, 24);
  // F5 presses the button, so the key and the mouse take the same path through clicked. Setting
  // the caption again with setText would drop the key, since Qt then replaces the shortcut with
  // the one found in the text; set it again after such a change.
  Button1->setShortcut(QKeySequence(Qt::Key_F5));
  Button1->setToolTip(tr("実行 (F5)"));
  connect(Button1, &QPushButton::clicked, this, [this] { Button1Click(Button1); });
  Button2 = button(tr("クリア"), client, 168, 64);
  connect(Button2, &QPushButton::clicked, this, [this] { Button2Click(Button2); });

  GroupBox2 = new QGroupBox(tr("温度範囲"), client);
  GroupBox2->setObjectName("GroupBox2");
  GroupBox2->setGeometry(56, 320, 185, 113);
  Edit5 = edit(GroupBox2, 80, 16);
  Edit6 = edit(GroupBox2, 80, 48);
  Edit7 = edit(GroupBox2, 80, 80);
  Label9 = label(tr("開始値"), GroupBox2, 40, 24);
  Label10 = label(tr("終了値"), GroupBox2, 40, 56);
  Label11 = label(tr("増加幅"), GroupBox2, 40, 88);
  Label12 = label(QStringLiteral("[K]"), GroupBox2, 144, 24);
  Label13 = label(QStringLiteral("[K]"), GroupBox2, 144, 56);
  Label14 = label(QStringLiteral("[K]"), GroupBox2, 144, 88);

  // The choices for the next run, under the impurities, at once when they are chosen (the
  // verdict panel's ModelLabel names those of the last run): hidden for silicon with
  // Maxwell-Boltzmann statistics, the starting choices.
  MaterialLabel = new QLabel(client);
  MaterialLabel->setObjectName("MaterialLabel");
  // Two lines between the two groups, for the longer names of other languages.
  MaterialLabel->setGeometry(16, 291, 225, 28);
  MaterialLabel->setTextFormat(Qt::PlainText);
  MaterialLabel->setAlignment(Qt::AlignLeft | Qt::AlignTop);
  // Needed for the second line. The label's frame runs from y = 291 to 319 and so fits between
  // GroupBox1, which ends at 289, and GroupBox2, which starts at 320.
  MaterialLabel->setWordWrap(true);
  MaterialLabel->hide();

  // The helpers edit(), label() and button() set no object names, so they are given here in one
  // pass. A control added to this panel needs an entry as well, or it cannot be found by name.
  const std::pair<QWidget*, const char*> names[] = {
      {Edit1, "Edit1"},   {Edit2, "Edit2"},   {Edit3, "Edit3"},     {Edit4, "Edit4"},
      {Edit5, "Edit5"},   {Edit6, "Edit6"},   {Edit7, "Edit7"},     {Label1, "Label1"},
      {Label2, "Label2"}, {Label3, "Label3"}, {Label4, "Label4"},   {Label5, "Label5"},
      {Label6, "Label6"}, {Label7, "Label7"}, {Label8, "Label8"},   {Label9, "Label9"},
      {Label10, "Label10"}, {Label11, "Label11"}, {Label12, "Label12"}, {Label13, "Label13"},
      {Label14, "Label14"}, {Button1, "Button1"}, {Button2, "Button2"}};
  for (const auto& [widget, name] : names) widget->setObjectName(name);
}

// Menus and items appear in the order in which they are added. The items of 表示 refer to the
// charts' views and the grid, so the result views must be built before this runs.
void TForm1::buildMenu() {
  MainMenu1 = menuBar();
  MainMenu1->setObjectName("MainMenu1");
  // Keeps the bar inside the window on platforms that would otherwise move it to a system-wide
  // menu bar.
  MainMenu1->setNativeMenuBar(false);
  // The handler is a pointer to a TForm1 method that takes the chosen action. Several items can
  // therefore share one method, which tells them apart by that argument, as the choice menus below
  // do.
  const auto item = [this](QMenu* menu, const char* name, const QString& caption, auto handler) {
    QAction* action = menu->addAction(caption);
    action->setObjectName(name);
    connect(action, &QAction::triggered, this, [this, action, handler] { (this->*handler)(action); });
    return action;
  };
  File1 = MainMenu1->addMenu(tr("ファイル"));
  File1->setObjectName("File1");
  Save1 = item(File1, "Save1", tr("保存"), &TForm1::Save1Click);
  Open1 = item(File1, "Open1", tr("開く"), &TForm1::Open1Click);
  OpenMeasuredData1 = item(File1, "OpenMeasuredData1", tr("測定データを開く…"), &TForm1::OpenMeasuredData1Click);
  FitMeasuredData1 = item(File1, "FitMeasuredData1", tr("フィット…"), &TForm1::FitMeasuredData1Click);
  FitMeasuredData1->setEnabled(false);  // once a measured data set is loaded
  // The report's two items are the program's own, after the window's Save and Open.
  Print1 = item(File1, "Print1", tr("印刷…"), &TForm1::Print1Click);
  SaveReport1 = item(File1, "SaveReport1", tr("PDFレポートを保存…"), &TForm1::SaveReport1Click);
  Exit1 = item(File1, "Exit1", tr("終了"), &TForm1::Exit1Click);
  // The keys desktop programs answer to; the menu shows them beside the items. Exit goes through
  // its question, as the menu item does.
  Save1->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_S));
  Open1->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_O));
  Exit1->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_Q));
  N1 = MainMenu1->addMenu(tr("オプション"));
  N1->setObjectName("N1");
  N2 = item(N1, "N2", tr("デフォルト値"), &TForm1::N2Click);
  // The material and the statistics of the next run: one checked item in each.
  const auto choiceMenu = [this, &item](const char* name, const QString& caption, auto handler,
                                 std::initializer_list<std::pair<const char*, std::string>> items) {
    QMenu* menu = N1->addMenu(caption);
    menu->setObjectName(name);
    // An action group is exclusive unless told otherwise, so ticking one item unticks the rest.
    // The menu is its parent and deletes it.
    auto* group = new QActionGroup(menu);
    std::vector<QAction*> actions;
    for (const auto& [itemName, itemCaption] : items) {
      // The item is connected to triggered, which setChecked does not emit, so code can move the
      // tick without running the handler.
      QAction* action = item(menu, itemName, QString::fromStdString(itemCaption), handler);
      action->setCheckable(true);
      group->addAction(action);
      actions.push_back(action);
    }
    // The actions come back in the order of the list passed in, and the callers pick them out by
    // position.
    return std::make_pair(menu, actions);
  };
  const auto materials = choiceMenu("MaterialMenu", tr("材料"), &TForm1::MaterialClick,
                                    {{"MaterialSilicon", npc::materialName(npc::MaterialKind::Silicon)},
                                     {"MaterialGermanium", npc::materialName(npc::MaterialKind::Germanium)},
                                     {"MaterialGalliumArsenide", npc::materialName(npc::MaterialKind::GalliumArsenide)},
                                     {"MaterialUserDefined", npc::materialName(npc::MaterialKind::UserDefined) + "…"}});
  // The indices follow the list above: 0 is silicon and 3 the user-defined material. An entry
  // inserted in the middle shifts every one after it.
  MaterialMenu = materials.first;
  MaterialSilicon = materials.second[0];
  MaterialGermanium = materials.second[1];
  MaterialGalliumArsenide = materials.second[2];
  MaterialUserDefined = materials.second[3];
  const auto statistics = choiceMenu("StatisticsMenu", tr("統計"), &TForm1::StatisticsClick,
                                     {{"StatisticsBoltzmann", npc::statisticsName(npc::Statistics::MaxwellBoltzmann)},
                                      {"StatisticsFermiDirac", npc::statisticsName(npc::Statistics::FermiDirac)}});
  StatisticsMenu = statistics.first;
  StatisticsBoltzmann = statistics.second[0];
  StatisticsFermiDirac = statistics.second[1];
  // The transport quantities' choices: the mobility model and the Hall factor.
  const auto mobility = choiceMenu("MobilityMenu", tr("移動度モデル"), &TForm1::MobilityModelClick,
                                   {{"MobilityTextbook", tr("格子＋イオン化不純物").toStdString()},
                                    {"MobilityEmpirical", tr("経験式").toStdString()}});
  // The captions pass through std::string because choiceMenu takes them that way, as materialName
  // and statisticsName supply them; it turns them back into QString.
  MobilityMenu = mobility.first;
  MobilityTextbook = mobility.second[0];
  MobilityEmpirical = mobility.second[1];
  const auto hallFactor = choiceMenu("HallFactorMenu", tr("ホール係数 r_H"), &TForm1::HallFactorClick,
                                     {{"HallFactorOne", std::string("1")},
                                      {"HallFactorLattice", tr("3π/8 (格子散乱)").toStdString()}});
  HallFactorMenu = hallFactor.first;
  HallFactorOne = hallFactor.second[0];
  HallFactorLattice = hallFactor.second[1];
  MaterialDialog1 = new npc::MaterialDialog(this);
  // The dialog does not store a material itself: it hands its texts to the session through this
  // function, and the return value is the session's answer to them.
  MaterialDialog1->accepts = [this](const npc::MaterialTexts& texts, const npc::TransportTexts& transport) {
    return session_.defineMaterial(texts, transport);
  };
  // None of the choice items has been ticked so far. This comes after the last of them has been
  // made, so that all the pointers it may need are set.
  updateChoiceMenus();
  // 表示: the teaching views, every item off at start and kept in memory only.
  ViewMenu = MainMenu1->addMenu(tr("表示"));
  ViewMenu->setObjectName("ViewMenu");
  addChartViewItems();  // what the charts show: levels, ni, ionisation, regimes, axes, held sets
  addMeasuredDataItems();  // 測定データを消去, the slopes' plain fit, beside the held sets' items
  addDataViewItems();   // the grid's detailed columns and the exploration window
  Help1 = MainMenu1->addMenu(tr("ヘルプ"));
  Help1->setObjectName("Help1");
  N3 = item(Help1, "N3", tr("バージョン"), &TForm1::N3Click);
  Tutorial1 = item(Help1, "Tutorial1", tr("使い方"), &TForm1::Tutorial1Click);
}

void TForm1::setTabOrder() {
  // PageControl1 first (the results grid follows it while its sheet is in front), then the
  // radio group, the impurity boxes, the buttons, the temperature boxes and the verdict box.
  QWidget* order[] = {PageControl1, StringGrid1, RadioGroup1->item(0), RadioGroup1->item(1),
                      RadioGroup1->item(2), Edit1, Edit2, Edit3, Edit4, Button1, Button2,
                      Edit5, Edit6, Edit7, Edit8};
  // Each call puts one widget directly after the one before it, so the loop starts at 1 and 15
  // widgets take 14 calls. All of them must exist by now, which means both the input panel and the
  // result views are built first.
  for (std::size_t i = 1; i < std::size(order); ++i) QWidget::setTabOrder(order[i - 1], order[i]);
}

void TForm1::addChartViewItems() {
  const auto checkable = [this](QMenu* menu, const char* name, const QString& caption) {
    QAction* action = menu->addAction(caption);
    action->setObjectName(name);
    action->setCheckable(true);
    // All the checkable items of this method end in ChartViewClick, which receives the action and
    // so can tell which one it was. Because triggered is used, ticking an item from code does not
    // call it.
    connect(action, &QAction::triggered, this, [this, action] { ChartViewClick(action); });
    return action;
  };
  ViewLevels = checkable(ViewMenu, "ViewLevels", tr("エネルギー準位"));
  ViewIntrinsic = checkable(ViewMenu, "ViewIntrinsic", tr("真性キャリア密度"));
  ViewIonisation = checkable(ViewMenu, "ViewIonisation", tr("イオン化率"));
  ViewRegimes = checkable(ViewMenu, "ViewRegimes", tr("領域"));
  ViewTransport = checkable(ViewMenu, "ViewTransport", tr("輸送"));
  ViewConductivity = checkable(ViewMenu, "ViewConductivity", tr("導電率 σ も表示"));
  // Submenus of two exclusive items each.
  const auto choice = [this, &checkable](const char* name, const QString& caption,
                                         std::pair<const char*, QString> first, std::pair<const char*, QString> second) {
    QMenu* menu = ViewMenu->addMenu(caption);
    menu->setObjectName(name);
    auto* group = new QActionGroup(menu);
    // QActionGroup::addAction returns the action it was given, so the item is created, connected
    // and made exclusive in one step. Choosing the item that is already ticked still emits
    // triggered, so the handler has to cope with an unchanged choice.
    QAction* a = group->addAction(checkable(menu, first.first, first.second));
    QAction* b = group->addAction(checkable(menu, second.first, second.second));
    return std::make_tuple(menu, a, b);
  };
  // The tuple holds the menu, then the first item, then the second, so the members must be listed
  // in that same order as the pairs passed in.
  std::tie(XAxisMenu, XAxisInverseTemperature, XAxisTemperature) =
      choice("XAxisMenu", tr("横軸"), {"XAxisInverseTemperature", QStringLiteral("1000/T [1000K^-1]")},
             {"XAxisTemperature", QStringLiteral("T [K]")});
  std::tie(CarrierAxisMenu, CarrierAxisLogarithmic, CarrierAxisLinear) =
      choice("CarrierAxisMenu", tr("n・p の縦軸"), {"CarrierAxisLogarithmic", tr("対数")},
             {"CarrierAxisLinear", tr("線形")});
  // A plain command without a tick, so it is connected on its own and not through checkable.
  HoldResults = ViewMenu->addAction(tr("現在の結果を保持"));
  HoldResults->setObjectName("HoldResults");
  connect(HoldResults, &QAction::triggered, this, [this] { HoldResultsClick(HoldResults); });
  ClearHeldResults = ViewMenu->addAction(tr("保持した結果を消去"));
  ClearHeldResults->setObjectName("ClearHeldResults");
  connect(ClearHeldResults, &QAction::triggered, this, [this] { ClearHeldResultsClick(ClearHeldResults); });
  // Called last, once every item above exists; up to here no item has been given a tick.
  updateChartViewMenus();
}

void TForm1::addDataViewItems() {
  DetailedColumnsItem = ViewMenu->addAction(tr("詳しい列"));
  DetailedColumnsItem->setObjectName("DetailedColumnsItem");
  DetailedColumnsItem->setCheckable(true);
  // Uses toggled, unlike the chart items: it is emitted for a change made from code too, so the
  // session's setting follows the tick however it was changed.
  connect(DetailedColumnsItem, &QAction::toggled, this, [this](bool on) { session_.setDetailedColumns(on); });
  // Wide enough for their headers and for ni's three-digit exponents (kept while hidden).
  StringGrid1->setColWidth(npc::kRunColumns, 130);
  // Columns count from 0, so kRunColumns is the first column after those of a run and this is the
  // second.
  StringGrid1->setColWidth(npc::kRunColumns + 1, 190);
  ExploreItem = ViewMenu->addAction(tr("パラメータ探索…"));
  ExploreItem->setObjectName("ExploreItem");
  connect(ExploreItem, &QAction::triggered, this, [this] {
    // Made at the first use and kept, so opening it again shows the same window. It is given the
    // four impurity boxes and a function that calls Button1Click, so a run started from there
    // takes the same path as the button. The main window owns it.
    if (!ExploreWindow1) {
      ExploreWindow1 = new npc::ExploreWindow(session_, {Edit1, Edit2, Edit3, Edit4}, [this] { Button1Click(Button1); }, this);
    }
    ExploreWindow1->show();
    // show() alone does not bring a window that is already open to the front, so it is also raised
    // and given the focus.
    ExploreWindow1->raise();
    ExploreWindow1->activateWindow();
  });
  ViewSideBySide = ViewMenu->addAction(tr("並べて表示"));
  ViewSideBySide->setObjectName("ViewSideBySide");
  ViewSideBySide->setCheckable(true);
  ViewSideBySide->setEnabled(false);  // the starting size holds one chart at a time
  // Connected to toggled, so unticking the item from code also calls showSideBySide(false) and the
  // view cannot disagree with the tick. The change of layout runs inside the session's guarded
  // call.
  connect(ViewSideBySide, &QAction::toggled, this, [this](bool on) { session_.guarded([this, on] { showSideBySide(on); }); });
}
