#include "ui/Unit1.h"

#include <QAction>
#include <QCloseEvent>
#include <QCoreApplication>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFile>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMimeData>
#include <QProgressDialog>
#include <QPrintDialog>
#include <QPrinter>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalBlocker>
#include <QTabWidget>
#include <QTimer>
#include <QUrl>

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

// Outer frame of the window as designed: its place (its size: TForm1::startingSize).
constexpr int kWindowLeft = 193, kWindowTop = 138;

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

  // Open where the window was designed, at its size, which is also the smallest it may be made.
  resize(startingSize());
  setMinimumSize(startingSize());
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

// ---- Commands ----------------------------------------------------------------------------
// Each command is the session's; the window asks for file names and lays out the input panel.
// While a sweep runs, the commands that may not start are disabled (updateCommands).

void TForm1::Button1Click(QObject*) { session_.run(); }

void TForm1::updateCommands() {
  const bool idle = !sweepRunning();
  for (QWidget* w : std::initializer_list<QWidget*>{Button1, Button2, RadioGroup1}) w->setEnabled(idle);
  for (QAction* a : {Save1, Open1, Print1, SaveReport1, Exit1, N2, MaterialMenu->menuAction(), StatisticsMenu->menuAction(),
                     MobilityMenu->menuAction(), HallFactorMenu->menuAction(), HoldResults, ClearHeldResults,
                     OpenMeasuredData1, ClearMeasuredData}) {
    a->setEnabled(idle);
  }
  FitMeasuredData1->setEnabled(idle && !session_.measuredData().empty());
  // The results' context menus (CSV, pictures) wait for the end of the sweep too.
  const Qt::ContextMenuPolicy menus = idle ? Qt::DefaultContextMenu : Qt::NoContextMenu;
  for (QWidget* w : std::initializer_list<QWidget*>{StringGrid1, Chart1, Chart2, Chart3, Chart4, Chart5, Chart6, Chart7}) {
    w->setContextMenuPolicy(menus);
  }
}

void TForm1::showProgress(const npc::SweepProgress& progress) {
  progress_ = new QProgressDialog(this);
  progress_->setWindowTitle(npc::applicationTitle());
  progress_->setWindowModality(Qt::WindowModal);
  progress_->setCancelButtonText(QString::fromStdString(npc::buttonCaption(npc::MessageBoxAnswer::Stop)));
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
  // The commands are disabled when the sweep first lets events in (holdCommandsForSweep): a
  // sweep that ends before that, as a slider's short one does, takes no input meanwhile, and
  // leaves the input panel as it was, without repainting it twice to the same picture.
  commandsHeld_ = false;
  sweepClock_.start();
  sweepFeed_->sweepStarted(session_.sweepTemperatures());
}

void TForm1::holdCommandsForSweep() {
  if (commandsHeld_ || !sweepRunning()) return;
  commandsHeld_ = true;
  updateCommands();
}

bool TForm1::sweepContinues(const npc::SweepProgress& progress) {
  holdCommandsForSweep();
  if (session_.notNeutralRows() != markedRowsShown_) showNotNeutralMarks();
  sweepFeed_->pausingForEvents();
  const bool goOn = runEventsDuringSweep(progress);
  sweepFeed_->resumingAfterEvents();
  return goOn;
}

bool TForm1::runEventsDuringSweep(const npc::SweepProgress& progress) {
  // The window keeps repainting; after a moment a modal progress dialog offers "中止". Until it
  // shows, the window only repaints: it takes no input.
  if (!progress_ && sweepClock_.elapsed() >= progressDelayMs) showProgress(progress);
  if (progress_) updateProgress(progress);
  QCoreApplication::processEvents(progress_ ? QEventLoop::AllEvents : QEventLoop::ExcludeUserInputEvents);
  return !((progress_ && progress_->wasCanceled()) || closeRequested_);
}

void TForm1::sweepEnded() {
  sweepFeed_->sweepEnded();
  showNotNeutralMarks();
  // The Hall density follows the run's majority carriers to the n or the p chart.
  if (!session_.measuredData().empty()) measuredDataChanged();
  delete progress_;
  progress_ = nullptr;
  if (commandsHeld_) updateCommands();
  commandsHeld_ = false;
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
    const int index = RadioGroup1->ItemIndex();
    if (index < 0 || index > 2) return;
    session_.selectDopingMode(static_cast<npc::DopingMode>(index));
  });
}

void TForm1::dopingModeChanged(npc::DopingMode mode) {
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
  const auto setRowVisible = [](const Row& row, bool visible) {
    row.name->setVisible(visible);
    row.unit->setVisible(visible);
    row.box->setVisible(visible);
  };

  // A mode set by Open checks its item too; checking it raises no Click, which would run the
  // mode's presets over the file's numbers.
  if (RadioGroup1->ItemIndex() != mode) {
    const QSignalBlocker noClick(RadioGroup1);
    RadioGroup1->item(mode)->setChecked(true);
  }
  setRowVisible(donorDensity, npc::modeShowsDonors(mode));
  setRowVisible(donorLevel, npc::modeShowsDonors(mode));
  setRowVisible(acceptorDensity, npc::modeShowsAcceptors(mode));
  setRowVisible(acceptorLevel, npc::modeShowsAcceptors(mode));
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
  GroupBox1->setTitle(QString::fromStdString(npc::dopingModeCaption(mode)));
  if (ExploreWindow1) ExploreWindow1->showSlidersOfMode(mode);
}

void TForm1::N2Click(QObject*) { session_.defaultValues(); }

void TForm1::MaterialClick(QObject* sender) {
  session_.guarded([this, sender] {
    if (sender == MaterialUserDefined) {
      MaterialDialog1->setTexts(npc::materialTexts(session_.choices().material));
      MaterialDialog1->setTransportTexts(npc::transportTexts(npc::startingTransport(session_.choices())));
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

void TForm1::ChartViewClick(QObject*) {
  session_.guarded([this] {
    npc::ChartViews views;
    views.levels = ViewLevels->isChecked();
    views.intrinsic = ViewIntrinsic->isChecked();
    views.ionisation = ViewIonisation->isChecked();
    views.regimes = ViewRegimes->isChecked();
    views.transport = ViewTransport->isChecked();
    views.conductivity = ViewConductivity->isChecked();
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
  ViewTransport->setChecked(views.transport);
  ViewConductivity->setChecked(views.conductivity);
  ViewConductivity->setEnabled(views.transport);
  (views.xAxis == npc::ChartXAxis::Temperature ? XAxisTemperature : XAxisInverseTemperature)->setChecked(true);
  (views.carrierScale == npc::CarrierAxisScale::Linear ? CarrierAxisLinear : CarrierAxisLogarithmic)->setChecked(true);
}

void TForm1::chartViewsChanged() {
  const npc::ChartViews& views = session_.chartViews();
  teachingViews_->showViews(views);
  // Side by side, the ionisation chart shows on the charts' page; else its tab does.
  if (sideBySideShown()) {
    Chart4->setVisible(views.ionisation);
  } else {
    PageControl1->setTabVisible(PageControl1->indexOf(TabSheet5), views.ionisation);
  }
  showTransportViews(views);
  updateChartViewMenus();
}

// The exploration window shows the sliders of the impurities the new mode shows.
void TForm1::heldSetsChanged() {
  teachingViews_->showHeldSets(session_.heldSets(), session_.runChoices());
  transportViews_->showHeldSets(session_.heldSets(), session_.runChoices());
}

void TForm1::teachingPointAdded(double x, const npc::TeachingPoint& point) { teachingViews_->addTeachingPoint(x, point); }

void TForm1::updateChoiceMenus() {
  const npc::ModelChoices& choices = session_.choices();
  QAction* const materials[] = {MaterialSilicon, MaterialGermanium, MaterialGalliumArsenide, MaterialUserDefined};
  materials[static_cast<std::size_t>(choices.kind)]->setChecked(true);
  (choices.statistics == npc::Statistics::FermiDirac ? StatisticsFermiDirac : StatisticsBoltzmann)->setChecked(true);
  (choices.mobility == npc::MobilityModel::Empirical ? MobilityEmpirical : MobilityTextbook)->setChecked(true);
  (choices.hallFactor == npc::HallFactor::LatticeScattering ? HallFactorLattice : HallFactorOne)->setChecked(true);
  // What the next run computes with shows as soon as it is chosen, before any run.
  const QString description = QString::fromStdString(npc::modelDescription(choices));
  MaterialLabel->setText(description);
  MaterialLabel->setVisible(!description.isEmpty());
}

void TForm1::resultsLabelChanged(const std::string& label) {
  // The charts (and so their pictures) and the verdict panel say what the results were computed
  // with; for silicon with Maxwell-Boltzmann statistics they stay as they always were.
  for (npc::ChartWidget* c : {Chart1, Chart2, Chart3, Chart4, Chart5, Chart6, Chart7}) {
    npc::ChartSettings settings = c->settings();
    settings.subtitle = QString::fromStdString(label);
    c->setSettings(settings);
  }
  ModelLabel->setText(QString::fromStdString(npc::shortModelDescription(session_.runChoices())));
  teachingViews_->setCurrentModel(session_.runChoices());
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

void TForm1::openFile(const std::string& path) {
  if (sweepRunning()) return;
  session_.open(path);
}

void TForm1::openFile(const QString& path) { openFile(QFile::encodeName(path).toStdString()); }

void TForm1::openFileNamedOnCommandLine(int argc, char** argv) {
  if (argc < 2 || argv[1][0] == '-') return;
  // Not through QCoreApplication::arguments(): decoded into a QString, a name that is not UTF-8
  // loses its bytes to U+FFFD and names a file that does not exist.
  const std::string file = argv[1];
  QTimer::singleShot(0, this, [this, file] { openFile(file); });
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
    // Offered under the name of the chart's tab (its own, also while it shows side by side).
    pictureSaveDialog.presetName = chartTabText(chart) + ".png";
    if (!pictureSaveDialog.Execute(this)) return;
    // Then its size, at first the chart's on the screen; a larger one is laid out as a larger
    // window lays the chart out, its texts keeping their sizes in pixels.
    const std::optional<QSize> size = pictureSizeDialog.ask(this, chart->size());
    if (!size) return;
    const npc::FileWriteResult written = npc::saveChartPicture(*chart, pictureSaveDialog.FileName, *size);
    if (!written) session_.showMessage(npc::warningMessage(written.errorText));
  });
}

npc::ReportContents TForm1::currentReport() const {
  return npc::reportContents(session_, npc::keyRowNearest300K(session_.grid()), teachingViews_->regimeRanges());
}

std::array<const npc::ChartWidget*, 4> TForm1::reportCharts() const {
  // The resistivity chart, what the lab measures, beside EF while 輸送 is on.
  return {Chart1, Chart2, Chart3, session_.chartViews().transport ? Chart6 : nullptr};
}

bool TForm1::printCurrentReport(QPrinter& printer) const {
  return npc::printReport(printer, currentReport(), reportCharts());
}

void TForm1::Print1Click(QObject*) {
  session_.guarded([this] {
    QPrinter printer(QPrinter::HighResolution);
    printer.setPageSize(QPageSize(QPageSize::A4));
    QPrintDialog dialog(&printer, this);
    if (dialog.exec() != QDialog::Accepted) return;
    if (!printCurrentReport(printer)) session_.showMessage(npc::warningMessage(tr("印刷できません。").toStdString()));
  });
}

void TForm1::SaveReport1Click(QObject*) {
  session_.guarded([this] {
    if (!reportSaveDialog.Execute(this)) return;
    const QByteArray pdf = npc::reportPdfBytes(currentReport(), reportCharts());
    const npc::FileWriteResult written = npc::writeFileAtomically(
        QFile::encodeName(reportSaveDialog.FileName).toStdString(), pdf.toStdString());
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

npc::FedSeries* TForm1::series(int number) const {
  npc::FedSeries* const series[] = {Series1, Series2, Series3};
  return series[number - 1];
}

QLineEdit* TForm1::box(int number) const {
  QLineEdit* const boxes[] = {Edit1, Edit2, Edit3, Edit4, Edit5, Edit6, Edit7, Edit8};
  return boxes[number - 1];
}

bool TForm1::showMessage(const npc::MessageBoxRequest& message) {
  holdCommandsForSweep();        // a box runs the event loop, which takes input
  sweepFeed_->showEveryPoint();  // and paints the charts
  return boxes_.show(message);
}
void TForm1::boxRejected(int number) {
  // After the error box: the user corrects the text where it stands, ready to be typed over.
  QLineEdit* rejected = box(number);
  rejected->setFocus();
  rejected->selectAll();
}
void TForm1::boxTextChanged(int number, const std::string& text) { box(number)->setText(QString::fromStdString(text)); }
void TForm1::seriesCleared(int number) {
  series(number)->Clear();
  if (number == 1) measuredViews_->clearSlope();  // read off the results that go
  chart(number)->setMarkedRanges({});
  if (number == 1) markedRowsShown_ = 0;
}

void TForm1::showNotNeutralMarks() {
  const std::vector<npc::ShadedRange> marks = npc::ChartWidget::notNeutralMarks(session_.notNeutral().ranges());
  for (npc::ChartWidget* c : {Chart1, Chart2, Chart3}) c->setMarkedRanges(marks);
  markedRowsShown_ = session_.notNeutralRows();
}

void TForm1::runNoteAdded(const npc::RunNote&) { updateStatusLine(); }
void TForm1::runNotesCleared() { updateStatusLine(); }

void TForm1::updateStatusLine() {
  QString text;
  bool warning = false;
  for (const npc::RunNote& note : session_.runNotes()) {
    if (!text.isEmpty()) text += QStringLiteral("　");
    text += QString::fromStdString(note.text);
    warning = warning || note.kind == npc::RunNote::Warning;
  }
  QPalette ink = StatusLine->palette();
  ink.setColor(QPalette::WindowText, warning ? QColor(150, 20, 20) : QColor(40, 40, 40));
  StatusLine->setPalette(ink);
  // One line: what does not fit is cut short, and the tooltip has it all.
  const QFontMetrics metrics(StatusLine->font());
  const QString shown = metrics.elidedText(text, Qt::ElideRight, StatusLine->width());
  StatusLine->setText(shown);
  StatusLine->setToolTip(shown == text ? QString() : text);
  StatusLine->setVisible(!text.isEmpty());
}
void TForm1::pointAdded(int number, double x, double y) { series(number)->AddXY(x, y); }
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
