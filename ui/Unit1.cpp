#include "ui/Unit1.h"

#include <QAction>
#include <QActionGroup>
#include <exception>
#include <system_error>
#include <tuple>
#include <QCloseEvent>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QMimeData>
#include <QUrl>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QFrame>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QProgressDialog>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QTimer>

#include "engine/vector_state.h"
#include "params/parameter_file.h"
#include "ui/About.h"
#include "ui/chart_export.h"
#include "ui/explore_window.h"
#include "ui/fonts.h"
#include "ui/help.h"
#include "ui/modal_placement.h"

TForm1* Form1 = nullptr;

namespace {

using npc::kGothicFamily;
using npc::pixelFont;

// Outer frame of the window as designed: place and size including frame, title bar and menu.
constexpr int kWindowLeft = 193, kWindowTop = 138;
constexpr int kWindowWidth = 701, kWindowHeight = 513;
// Frame and title bar of the window the layout was designed in.
constexpr int kFrameBorder = 4, kTitleBarHeight = 23;

QLabel* label(const QString& text, QWidget* parent, int left, int top) {
  auto* l = new QLabel(text, parent);
  l->move(left, top);
  l->adjustSize();  // labels size themselves to their text
  return l;
}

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

namespace {

// The window's session: every row kept for the grid and the charts, and no sweep started that
// would need more than half of the memory available for them.
npc::SessionOptions windowSessionOptions() {
  npc::SessionOptions options;
  options.programName = npc::programFileName().toStdString();
  options.keepRows = true;
  options.refuseSweepsBeyondMemory = true;
  return options;
}

}  // namespace

TForm1::TForm1(npc::MessageBoxes& boxes, QWidget* parent)
    : QMainWindow(parent), boxes_(boxes), session_(*this, windowSessionOptions()), state(session_.state()) {
  setObjectName("Form1");
  setWindowTitle(tr("ミルトアのプログラム"));
  setAcceptDrops(true);
  setFont(pixelFont(kGothicFamily, 12));
  // The window's colour is the system's button face.
  QPalette pal = palette();
  pal.setColor(QPalette::Window, pal.color(QPalette::Button));
  setPalette(pal);

  auto* client = new QWidget(this);
  client->setObjectName("client");
  client->setAutoFillBackground(true);
  setCentralWidget(client);

  buildResultViews(client);
  buildInputPanel(client);
  buildMenu();
  setTabOrder();

  // Open where the window was designed. The designed outer size includes frame and title bar;
  // the window manager adds its own, so the size asked for is the inside (menu bar included).
  resize(kWindowWidth - 2 * kFrameBorder, kWindowHeight - 2 * kFrameBorder - kTitleBarHeight);
  move(kWindowLeft, kWindowTop);

  // The starting texts of the seven input boxes are the session's; Edit8 stays empty and no mode
  // block runs. What the user types goes to the session as it is typed.
  for (int b = 1; b <= 7; ++b) {
    box(b)->setText(QString::fromStdString(session_.inputText(b)));
    connect(box(b), &QLineEdit::textChanged, this,
            [this, b](const QString& text) { session_.setInputText(b, text.toStdString()); });
  }
}

TForm1::~TForm1() {
  delete Series1;
  delete Series2;
  delete Series3;
  delete SaveDialog1;
  delete OpenDialog1;
}

void TForm1::buildResultViews(QWidget* client) {
  PageControl1 = new QTabWidget(client);
  PageControl1->setObjectName("PageControl1");
  PageControl1->setGeometry(248, 48, 417, 393);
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
  PageControl1->setTabVisible(PageControl1->indexOf(TabSheet5), false);
  PageControl1->setCurrentWidget(TabSheet1);

  const auto makeChart = [](QWidget* page, const char* name, int number) {
    auto* c = new npc::ChartWidget(page);
    c->setObjectName(name);
    c->setGeometry(8, 8, 385, 345);
    c->setSettings(npc::ChartWidget::settingsForChart(number));
    return c;
  };
  Chart1 = makeChart(TabSheet1, "Chart1", 1);
  Series1 = new npc::SeriesRef(Chart1);
  Chart2 = makeChart(TabSheet2, "Chart2", 2);
  Series2 = new npc::SeriesRef(Chart2);
  Chart3 = makeChart(TabSheet3, "Chart3", 3);
  Series3 = new npc::SeriesRef(Chart3);
  Chart4 = makeChart(TabSheet5, "Chart4", 3);
  Chart4->setSettings(npc::ionisationChartSettings());
  teachingViews_ = std::make_unique<npc::TeachingChartViews>(*Chart1, *Chart2, *Chart3, *Chart4);

  StringGrid1 = new npc::ResultsGridView(TabSheet4, &session_.grid());
  StringGrid1->setObjectName("StringGrid1");
  StringGrid1->setGeometry(0, 0, 409, 353);

  SaveDialog1 = new npc::FileDialog(npc::FileDialog::Kind::Save);
  OpenDialog1 = new npc::FileDialog(npc::FileDialog::Kind::Open);

  // Taking results out: the context menus of the grid and the charts.
  csvSaveDialog.title = tr("CSVで保存");
  csvSaveDialog.filter = QStringLiteral("CSV(*.csv)");
  csvSaveDialog.defaultSuffix = QStringLiteral("csv");
  csvSaveDialog.presetName = tr("結果.csv");
  csvSaveDialog.sharedFolder = &resultsFolder_;
  pictureSaveDialog.title = tr("画像を保存");
  pictureSaveDialog.filter = tr("PNG画像(*.png);;SVG画像(*.svg)");
  pictureSaveDialog.defaultSuffix = QStringLiteral("png");
  pictureSaveDialog.sharedFolder = &resultsFolder_;
  connect(StringGrid1, &npc::ResultsGridView::saveCsvRequested, this, [this] { saveResultsCsv(); });
  for (npc::ChartWidget* c : {Chart1, Chart2, Chart3, Chart4}) {
    connect(c, &npc::ChartWidget::saveImageRequested, this, [this, c] { saveChartPicture(c); });
  }

  Panel1 = new QFrame(client);
  Panel1->setObjectName("Panel1");
  Panel1->setGeometry(496, 0, 161, 41);
  Panel1->setFrameStyle(QFrame::Panel | QFrame::Raised);
  Label15 = label(tr("ｐｎ判定"), Panel1, 8, 16);
  Label15->setObjectName("Label15");
  Label15->setFont(pixelFont(kGothicFamily, 16, /*bold=*/true));
  QPalette black = Label15->palette();
  black.setColor(QPalette::WindowText, Qt::black);
  Label15->setPalette(black);
  Label15->adjustSize();
  Edit8 = edit(Panel1, 72, 16, 81, 20);
  Edit8->setObjectName("Edit8");
  ModelLabel = new QLabel(Panel1);
  ModelLabel->setObjectName("ModelLabel");
  ModelLabel->setGeometry(8, 2, 145, 13);
  ModelLabel->setFont(pixelFont(kGothicFamily, 10));
  ModelLabel->hide();
}

void TForm1::buildInputPanel(QWidget* client) {
  RadioGroup1 = new npc::RadioGroup(
      {tr("ドナーのみ"), tr("アクセプタのみ"), tr("ドナーとアクセプタ")},
      /*itemIndex=*/2, client);
  RadioGroup1->setObjectName("RadioGroup1");
  RadioGroup1->setGeometry(8, 16, 121, 65);
  connect(RadioGroup1, &npc::RadioGroup::Click, this, [this] { RadioGroup1Click(RadioGroup1); });

  GroupBox1 = new QGroupBox(client);
  GroupBox1->setObjectName("GroupBox1");
  GroupBox1->setGeometry(16, 112, 225, 177);
  Edit1 = edit(GroupBox1, 112, 24);
  Edit2 = edit(GroupBox1, 112, 56);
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

  const std::pair<QWidget*, const char*> names[] = {
      {Edit1, "Edit1"},   {Edit2, "Edit2"},   {Edit3, "Edit3"},     {Edit4, "Edit4"},
      {Edit5, "Edit5"},   {Edit6, "Edit6"},   {Edit7, "Edit7"},     {Label1, "Label1"},
      {Label2, "Label2"}, {Label3, "Label3"}, {Label4, "Label4"},   {Label5, "Label5"},
      {Label6, "Label6"}, {Label7, "Label7"}, {Label8, "Label8"},   {Label9, "Label9"},
      {Label10, "Label10"}, {Label11, "Label11"}, {Label12, "Label12"}, {Label13, "Label13"},
      {Label14, "Label14"}, {Button1, "Button1"}, {Button2, "Button2"}};
  for (const auto& [widget, name] : names) widget->setObjectName(name);
}

void TForm1::buildMenu() {
  MainMenu1 = menuBar();
  MainMenu1->setObjectName("MainMenu1");
  MainMenu1->setNativeMenuBar(false);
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
    auto* group = new QActionGroup(menu);
    std::vector<QAction*> actions;
    for (const auto& [itemName, itemCaption] : items) {
      QAction* action = item(menu, itemName, QString::fromStdString(itemCaption), handler);
      action->setCheckable(true);
      group->addAction(action);
      actions.push_back(action);
    }
    return std::make_pair(menu, actions);
  };
  const auto materials = choiceMenu("MaterialMenu", tr("材料"), &TForm1::MaterialClick,
                                    {{"MaterialSilicon", npc::materialName(npc::MaterialKind::Silicon)},
                                     {"MaterialGermanium", npc::materialName(npc::MaterialKind::Germanium)},
                                     {"MaterialGalliumArsenide", npc::materialName(npc::MaterialKind::GalliumArsenide)},
                                     {"MaterialUserDefined", npc::materialName(npc::MaterialKind::UserDefined) + "…"}});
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
  MaterialDialog1 = new npc::MaterialDialog(this);
  MaterialDialog1->accepts = [this](const npc::MaterialTexts& texts) { return session_.defineMaterial(texts); };
  updateChoiceMenus();
  // 表示: the teaching views, every item off at start and kept in memory only.
  ViewMenu = MainMenu1->addMenu(tr("表示"));
  ViewMenu->setObjectName("ViewMenu");
  addChartViewItems();  // what the charts show: levels, ni, ionisation, regimes, axes, held sets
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
  for (std::size_t i = 1; i < std::size(order); ++i) QWidget::setTabOrder(order[i - 1], order[i]);
}

// ---- Commands ----------------------------------------------------------------------------
// Each command is the session's; the window asks for file names and lays out the input panel.
// While a sweep runs, the commands that may not start are disabled (updateCommands).

void TForm1::Button1Click(QObject*) { session_.run(); }

void TForm1::updateCommands() {
  const bool idle = !sweepRunning();
  for (QWidget* w : std::initializer_list<QWidget*>{Button1, Button2, RadioGroup1}) w->setEnabled(idle);
  for (QAction* a : {Save1, Open1, Exit1, N2, MaterialMenu->menuAction(), StatisticsMenu->menuAction(), HoldResults,
                     ClearHeldResults}) {
    a->setEnabled(idle);
  }
  // The results' context menus (CSV, pictures) wait for the end of the sweep too.
  const Qt::ContextMenuPolicy menus = idle ? Qt::DefaultContextMenu : Qt::NoContextMenu;
  for (QWidget* w : std::initializer_list<QWidget*>{StringGrid1, Chart1, Chart2, Chart3, Chart4}) {
    w->setContextMenuPolicy(menus);
  }
}

void TForm1::showProgress(const npc::SweepProgress& progress) {
  progress_ = new QProgressDialog(this);
  progress_->setWindowTitle(npc::applicationTitle());
  progress_->setWindowModality(Qt::WindowModal);
  progress_->setCancelButtonText(tr("中止"));
  progress_->setAutoClose(false);
  progress_->setAutoReset(false);
  progress_->setMinimumDuration(0);
  // The bar counts in thousandths, so any number of temperatures fits its range.
  progress_->setRange(0, 1000);
  progress_->setMinimumWidth(320);
  updateProgress(progress);
  progress_->show();
}

void TForm1::updateProgress(const npc::SweepProgress& progress) {
  progress_->setLabelText(QString::fromStdString(npc::sweepProgressText(progress.lastT, progress.published, progress.total)));
  progress_->setValue(progress.total == 0 ? 0
                                          : static_cast<int>(1000.0 * static_cast<double>(progress.published) /
                                                             static_cast<double>(progress.total)));
}

void TForm1::sweepStarted() {
  updateCommands();
  sweepClock_.start();
  chartsDrawnOnce_ = false;
  chartsDrawnClock_.start();
  // The sweep adds each point in front of the others: room for all of them, and for the
  // teaching points, made before the first arrives, and mapped ahead on a thread of its own
  // (page_prefault.h).
  constexpr std::size_t kMostPointsAhead = std::size_t{1} << 26;
  const std::size_t temperatures = std::min(session_.sweepTemperatures(), kMostPointsAhead);
  for (npc::ChartWidget* c : {Chart1, Chart2, Chart3}) {
    c->reservePointsInFront(temperatures - std::min(temperatures, c->series().size()));
  }
  teachingViews_->reservePoints(temperatures);
  prefault_.start({Chart1->series().room(), Chart2->series().room(), Chart3->series().room(), teachingViews_->pointRoom()});
  // A slice's points wait here for the charts: room for a slice of a fast machine, so that they
  // seldom grow while the sweep runs.
  constexpr std::size_t kSlicePointsAhead = std::size_t{1} << 17;
  for (int number = 1; number <= 3; ++number) {
    pendingPoints_[number - 1].reserve(std::min(temperatures, kSlicePointsAhead));
    takenPoints_[number - 1].reserve(std::min(temperatures, kSlicePointsAhead));
  }
  for (npc::ChartWidget* c : {Chart1, Chart2, Chart3}) c->setLiveLine(true);
}

void TForm1::addPendingPoints() {
  finishTakingPoints();
  for (int number = 1; number <= 3; ++number) {
    std::vector<QPointF>& points = pendingPoints_[number - 1];
    if (points.empty()) continue;
    chart(number)->addPoints(points);
    points.clear();
  }
}

void TForm1::startTakingPoints() {
  finishTakingPoints();
  // Each series is touched by its own task only, and nothing else reads the charts until
  // finishTakingPoints.
  for (int number = 1; number <= 3; ++number) {
    std::vector<QPointF>& taken = takenPoints_[number - 1];
    if (pendingPoints_[number - 1].empty()) continue;
    std::swap(taken, pendingPoints_[number - 1]);
    try {
      pointsTaken_[number - 1] = std::async(std::launch::async, [this, number] {
        npc::clearUpperVectorState();  // not this thread's leftovers: the logarithms use SSE (engine/vector_state.h)
        chart(number)->takePoints(takenPoints_[number - 1]);
      });
    } catch (const std::system_error&) {
      // No thread to be had (the system's limit on threads): the chart takes them here.
      chart(number)->addPoints(taken);
      taken.clear();
    }
  }
}

void TForm1::finishTakingPoints() {
  // Every task is waited for before a failure of one (memory for a series) goes on: none may
  // still be adding points when the charts are read again.
  std::exception_ptr failure;
  for (int number = 1; number <= 3; ++number) {
    if (!pointsTaken_[number - 1].valid()) continue;
    try {
      pointsTaken_[number - 1].get();
    } catch (...) {
      if (!failure) failure = std::current_exception();
    }
    chart(number)->update();
    takenPoints_[number - 1].clear();
  }
  if (failure) std::rethrow_exception(failure);
}

void TForm1::drawChartsDuringSweep(bool now) {
  for (npc::ChartWidget* c : {Chart1, Chart2, Chart3, Chart4}) c->setUpdatesEnabled(now);
}

bool TForm1::sweepContinues(const npc::SweepProgress& progress) {
  // The points of the last slice are in the charts before anything may read them.
  finishTakingPoints();
  // The first picture shows the first slice's points.
  if (!chartsDrawnOnce_) addPendingPoints();
  // The charts are drawn from summaries of their points while the sweep runs (a picture costs
  // the same however many points it holds), a few times a second; the progress dialog's own
  // event processing keeps to the same rule.
  const bool chartsDue = !chartsDrawnOnce_ || chartsDrawnClock_.elapsed() >= kChartDrawingIntervalMs;
  drawChartsDuringSweep(chartsDue);
  // The window keeps repainting; after a moment a modal progress dialog offers "中止". Until it
  // shows, the window only repaints: it takes no input.
  if (!progress_ && sweepClock_.elapsed() >= progressDelayMs) showProgress(progress);
  if (progress_) updateProgress(progress);
  QCoreApplication::processEvents(progress_ ? QEventLoop::AllEvents : QEventLoop::ExcludeUserInputEvents);
  if (chartsDue) {
    chartsDrawnOnce_ = true;
    chartsDrawnClock_.restart();
  }
  // This slice's points reach the charts while the next slice is published.
  startTakingPoints();
  return !((progress_ && progress_->wasCanceled()) || closeRequested_);
}

void TForm1::sweepEnded() {
  prefault_.stop();
  addPendingPoints();
  // Drawn once more, with every point.
  for (npc::ChartWidget* c : {Chart1, Chart2, Chart3}) c->setLiveLine(false);
  drawChartsDuringSweep(true);
  delete progress_;
  progress_ = nullptr;
  updateCommands();
  // A close asked for during the sweep ends the program now, as the close box does.
  if (closeRequested_) QTimer::singleShot(0, this, &QWidget::close);
  closeRequested_ = false;
}

void TForm1::closeEvent(QCloseEvent* event) {
  if (sweepRunning()) {
    // End the sweep first; the window closes as soon as it has stopped.
    closeRequested_ = true;
    event->ignore();
    return;
  }
  QMainWindow::closeEvent(event);
}

void TForm1::Exit1Click(QObject*) {
  if (session_.confirmExit()) close();
}

void TForm1::N3Click(QObject*) {
  session_.guarded([] {
    if (AboutBox) npc::showModalCentredFirstTime(*AboutBox);
  });
}

void TForm1::Tutorial1Click(QObject*) {
  session_.guarded([] {
    if (PagesDlg) npc::showModalCentredFirstTime(*PagesDlg);
  });
}

void TForm1::RadioGroup1Click(QObject*) {
  session_.guarded([this] {
    // One row of the impurity panel: name label, unit label and edit box at line position k
    // (labels at 32k, the box 8 pixels higher).
    struct Row {
      QLabel* name;
      QLabel* unit;
      QLineEdit* box;
    };
    const Row donorDensity{Label1, Label5, Edit1}, donorLevel{Label2, Label6, Edit2};
    const Row acceptorDensity{Label3, Label7, Edit3}, acceptorLevel{Label4, Label8, Edit4};
    const auto place = [](const Row& row, int position) {
      row.name->move(row.name->x(), 32 * position);
      row.unit->move(row.unit->x(), 32 * position);
      row.box->move(row.box->x(), 32 * position - 8);
    };
    const auto show = [](const Row& row, bool visible) {
      row.name->setVisible(visible);
      row.unit->setVisible(visible);
      row.box->setVisible(visible);
    };

    const int index = RadioGroup1->ItemIndex();
    if (index < 0 || index > 2) return;
    const auto mode = static_cast<npc::DopingMode>(index);
    const bool donors = mode != npc::AcceptorsOnly, acceptors = mode != npc::DonorsOnly;
    show(donorDensity, donors);
    show(donorLevel, donors);
    show(acceptorDensity, acceptors);
    show(acceptorLevel, acceptors);
    if (mode == npc::AcceptorsOnly) {
      // Their rows move up; the donor rows hide where they are.
      place(acceptorDensity, 1);
      place(acceptorLevel, 2);
    } else {
      place(donorDensity, 1);
      place(donorLevel, 2);
      place(acceptorDensity, 3);
      place(acceptorLevel, 4);
    }
    GroupBox1->resize(GroupBox1->width(), mode == npc::DonorsAndAcceptors ? 175 : 88);
    session_.selectDopingMode(mode);
    GroupBox1->setTitle(QString::fromStdString(npc::dopingModeCaption(mode)));
  });
}

void TForm1::N2Click(QObject*) { session_.defaultValues(); }

void TForm1::MaterialClick(QObject* sender) {
  session_.guarded([this, sender] {
    if (sender == MaterialUserDefined) {
      MaterialDialog1->setTexts(npc::materialTexts(session_.choices().material));
      npc::showModalCentredFirstTime(*MaterialDialog1);
    } else if (sender == MaterialGermanium) {
      session_.selectMaterial(npc::MaterialKind::Germanium);
    } else if (sender == MaterialGalliumArsenide) {
      session_.selectMaterial(npc::MaterialKind::GalliumArsenide);
    } else {
      session_.selectMaterial(npc::MaterialKind::Silicon);
    }
    updateChoiceMenus();  // a cancelled dialog leaves the checked item as it was
  });
}

void TForm1::StatisticsClick(QObject* sender) {
  session_.selectStatistics(sender == StatisticsFermiDirac ? npc::Statistics::FermiDirac
                                                           : npc::Statistics::MaxwellBoltzmann);
}

void TForm1::addChartViewItems() {
  const auto checkable = [this](QMenu* menu, const char* name, const QString& caption) {
    QAction* action = menu->addAction(caption);
    action->setObjectName(name);
    action->setCheckable(true);
    connect(action, &QAction::triggered, this, [this, action] { ChartViewClick(action); });
    return action;
  };
  ViewLevels = checkable(ViewMenu, "ViewLevels", tr("エネルギー準位"));
  ViewIntrinsic = checkable(ViewMenu, "ViewIntrinsic", tr("真性キャリア密度"));
  ViewIonisation = checkable(ViewMenu, "ViewIonisation", tr("イオン化率"));
  ViewRegimes = checkable(ViewMenu, "ViewRegimes", tr("領域"));
  // Submenus of two exclusive items each.
  const auto choice = [this, &checkable](const char* name, const QString& caption,
                                         std::pair<const char*, QString> first, std::pair<const char*, QString> second) {
    QMenu* menu = ViewMenu->addMenu(caption);
    menu->setObjectName(name);
    auto* group = new QActionGroup(menu);
    QAction* a = group->addAction(checkable(menu, first.first, first.second));
    QAction* b = group->addAction(checkable(menu, second.first, second.second));
    return std::make_tuple(menu, a, b);
  };
  std::tie(XAxisMenu, XAxisInverseTemperature, XAxisTemperature) =
      choice("XAxisMenu", tr("横軸"), {"XAxisInverseTemperature", QStringLiteral("1000/T [1000K^-1]")},
             {"XAxisTemperature", QStringLiteral("T [K]")});
  std::tie(CarrierAxisMenu, CarrierAxisLogarithmic, CarrierAxisLinear) =
      choice("CarrierAxisMenu", tr("n・p の縦軸"), {"CarrierAxisLogarithmic", tr("対数")},
             {"CarrierAxisLinear", tr("線形")});
  HoldResults = ViewMenu->addAction(tr("現在の結果を保持"));
  HoldResults->setObjectName("HoldResults");
  connect(HoldResults, &QAction::triggered, this, [this] { HoldResultsClick(HoldResults); });
  ClearHeldResults = ViewMenu->addAction(tr("保持した結果を消去"));
  ClearHeldResults->setObjectName("ClearHeldResults");
  connect(ClearHeldResults, &QAction::triggered, this, [this] { ClearHeldResultsClick(ClearHeldResults); });
  updateChartViewMenus();
}

void TForm1::ChartViewClick(QObject*) {
  session_.guarded([this] {
    npc::ChartViews views;
    views.levels = ViewLevels->isChecked();
    views.intrinsic = ViewIntrinsic->isChecked();
    views.ionisation = ViewIonisation->isChecked();
    views.regimes = ViewRegimes->isChecked();
    views.xAxis = XAxisTemperature->isChecked() ? npc::ChartXAxis::Temperature : npc::ChartXAxis::InverseTemperature;
    views.carrierScale =
        CarrierAxisLinear->isChecked() ? npc::CarrierAxisScale::Linear : npc::CarrierAxisScale::Logarithmic;
    session_.setChartViews(views);
  });
}

void TForm1::HoldResultsClick(QObject*) { session_.holdResults(); }

void TForm1::ClearHeldResultsClick(QObject*) { session_.clearHeldResults(); }

void TForm1::updateChartViewMenus() {
  const npc::ChartViews& views = session_.chartViews();
  ViewLevels->setChecked(views.levels);
  ViewIntrinsic->setChecked(views.intrinsic);
  ViewIonisation->setChecked(views.ionisation);
  ViewRegimes->setChecked(views.regimes);
  (views.xAxis == npc::ChartXAxis::Temperature ? XAxisTemperature : XAxisInverseTemperature)->setChecked(true);
  (views.carrierScale == npc::CarrierAxisScale::Linear ? CarrierAxisLinear : CarrierAxisLogarithmic)->setChecked(true);
}

void TForm1::chartViewsChanged() {
  const npc::ChartViews& views = session_.chartViews();
  teachingViews_->show(views);
  PageControl1->setTabVisible(PageControl1->indexOf(TabSheet5), views.ionisation);
  updateChartViewMenus();
}

void TForm1::heldSetsChanged() { teachingViews_->showHeldSets(session_.heldSets()); }

void TForm1::teachingPointAdded(double x, const npc::TeachingPoint& point) { teachingViews_->addTeachingPoint(x, point); }

void TForm1::addDataViewItems() {
  DetailedColumnsItem = ViewMenu->addAction(tr("詳しい列"));
  DetailedColumnsItem->setObjectName("DetailedColumnsItem");
  DetailedColumnsItem->setCheckable(true);
  connect(DetailedColumnsItem, &QAction::toggled, this, [this](bool on) { session_.setDetailedColumns(on); });
  // Wide enough for their headers and for ni's three-digit exponents (kept while hidden).
  StringGrid1->setColWidth(npc::kRunColumns, 130);
  StringGrid1->setColWidth(npc::kRunColumns + 1, 190);
  ExploreItem = ViewMenu->addAction(tr("パラメータ探索…"));
  ExploreItem->setObjectName("ExploreItem");
  connect(ExploreItem, &QAction::triggered, this, [this] {
    if (!ExploreWindow1) {
      ExploreWindow1 = new npc::ExploreWindow(session_, {Edit1, Edit2, Edit3, Edit4}, [this] { Button1Click(Button1); }, this);
    }
    ExploreWindow1->show();
    ExploreWindow1->raise();
    ExploreWindow1->activateWindow();
  });
}

void TForm1::updateChoiceMenus() {
  const npc::ModelChoices& choices = session_.choices();
  QAction* const materials[] = {MaterialSilicon, MaterialGermanium, MaterialGalliumArsenide, MaterialUserDefined};
  materials[static_cast<std::size_t>(choices.kind)]->setChecked(true);
  (choices.statistics == npc::Statistics::FermiDirac ? StatisticsFermiDirac : StatisticsBoltzmann)->setChecked(true);
}

void TForm1::resultsLabelChanged(const std::string& label) {
  // The charts (and so their pictures) and the verdict panel say what the results were computed
  // with; for silicon with Maxwell-Boltzmann statistics they stay as they always were.
  for (npc::ChartWidget* c : {Chart1, Chart2, Chart3, Chart4}) {
    npc::ChartSettings settings = c->settings();
    settings.subtitle = QString::fromStdString(label);
    c->setSettings(settings);
  }
  ModelLabel->setText(QString::fromStdString(npc::shortModelDescription(session_.runChoices())));
  ModelLabel->setVisible(!label.empty());
}

void TForm1::Button2Click(QObject*) { session_.clear(); }

void TForm1::Save1Click(QObject*) {
  session_.guarded([this] {
    // A cancelled dialog saves nothing.
    if (!SaveDialog1->Execute(this)) return;
    session_.save(QFile::encodeName(SaveDialog1->FileName).toStdString());
  });
}

void TForm1::Open1Click(QObject*) {
  session_.guarded([this] {
    if (!OpenDialog1->Execute(this)) return;
    session_.open(QFile::encodeName(OpenDialog1->FileName).toStdString());
  });
}

void TForm1::openFile(const QString& path) {
  if (sweepRunning()) return;
  session_.open(QFile::encodeName(path).toStdString());
}

namespace {

// The first local parameter file among the dropped URLs; empty when there is none.
QString droppedParameterFile(const QMimeData* data) {
  if (!data || !data->hasUrls()) return {};
  for (const QUrl& url : data->urls()) {
    if (url.isLocalFile() && url.toLocalFile().endsWith(QStringLiteral(".n_p"), Qt::CaseInsensitive)) {
      return url.toLocalFile();
    }
  }
  return {};
}

}  // namespace

void TForm1::dragEnterEvent(QDragEnterEvent* event) {
  if (!sweepRunning() && !droppedParameterFile(event->mimeData()).isEmpty()) event->acceptProposedAction();
}

void TForm1::dropEvent(QDropEvent* event) {
  const QString path = droppedParameterFile(event->mimeData());
  if (path.isEmpty()) return;
  event->acceptProposedAction();
  // Opened once the drop has ended, so that the run's messages and progress are not shown from
  // inside the drag and drop.
  QTimer::singleShot(0, this, [this, path] { openFile(path); });
}

// ---- Taking results out -----------------------------------------------------------------

void TForm1::saveResultsCsv() {
  session_.guarded([this] {
    if (!csvSaveDialog.Execute(this)) return;
    const npc::FileWriteResult written = npc::writeFileAtomically(
        QFile::encodeName(csvSaveDialog.FileName).toStdString(), StringGrid1->grid().csvFileText());
    if (!written) session_.showMessage(npc::warningMessage(written.errorText));
  });
}

void TForm1::saveChartPicture(npc::ChartWidget* chart) {
  session_.guarded([this, chart] {
    // Offered under the name of the chart's tab.
    pictureSaveDialog.presetName = PageControl1->tabText(PageControl1->indexOf(chart->parentWidget())) + ".png";
    if (!pictureSaveDialog.Execute(this)) return;
    const npc::FileWriteResult written = npc::saveChartPicture(*chart, pictureSaveDialog.FileName);
    if (!written) session_.showMessage(npc::warningMessage(written.errorText));
  });
}

// ---- What the session shows --------------------------------------------------------------

npc::ChartWidget* TForm1::chart(int number) const {
  switch (number) {
    case 1: return Chart1;
    case 2: return Chart2;
    case 4: return Chart4;
    default: return Chart3;
  }
}

QLineEdit* TForm1::box(int number) const {
  QLineEdit* const boxes[] = {Edit1, Edit2, Edit3, Edit4, Edit5, Edit6, Edit7, Edit8};
  return boxes[number - 1];
}

bool TForm1::showMessage(const npc::MessageBoxRequest& message) {
  addPendingPoints();  // a box runs the event loop: the charts show every point published so far
  return boxes_.show(message);
}
void TForm1::boxTextChanged(int number, const std::string& text) { box(number)->setText(QString::fromStdString(text)); }
void TForm1::seriesCleared(int number) {
  pendingPoints_[number - 1].clear();
  chart(number)->clearSeries();
  teachingViews_->clearWithChart(number);
}
void TForm1::pointAdded(int number, double x, double y) {
  // During a sweep the points of a slice reach the charts together (addPendingPoints).
  if (sweepRunning()) {
    pendingPoints_[number - 1].emplace_back(x, y);
  } else {
    chart(number)->addPoint(x, y);
  }
}
void TForm1::gridShaped(int col0Width) {
  StringGrid1->shapeGrid(session_.grid().rowCount(), session_.grid().colCount(), col0Width);
}
void TForm1::verdictChanged(const std::string& text) {
  // Every point of a sweep writes the verdict again, nearly always the same text; nobody types in
  // the box meanwhile.
  if (sweepRunning() && text == shownVerdict_) return;
  shownVerdict_ = text;
  const QString verdict = QString::fromStdString(text);
  if (Edit8->text() != verdict) Edit8->setText(verdict);
}
