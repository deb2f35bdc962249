#pragma once
// The main window: the input panel, the Run and Clear buttons, the verdict box, the tabbed
// charts and results grid, the menu and the file dialogs. It owns the session (the whole
// calculation state and the commands), runs the commands the controls ask for, and shows what
// the session tells it; a run's chart points go to the charts through its sweep feed. The form
// is built in main_window_form.cpp, the commands and what the session shows in Unit1.cpp.
#include <QElapsedTimer>
#include <QMainWindow>

#include <memory>
#include <string>

#include "engine/engine_state.h"
#include "session/session.h"
#include "ui/report_page.h"
#include "ui/chart_teaching_views.h"
#include "ui/chart_transport_views.h"
#include "ui/chart_widget.h"
#include "ui/file_dialog.h"
#include "ui/fit_dialog.h"
#include "ui/material_dialog.h"
#include "ui/measured_data_dialog.h"
#include "ui/measured_data_views.h"
#include "ui/message_boxes.h"
#include "ui/picture_size_dialog.h"
#include "ui/radio_group.h"
#include "ui/results_grid.h"
#include "ui/sweep_feed.h"

class QAction;
class QCloseEvent;
class QDragEnterEvent;
class QDropEvent;
class QPrinter;
class QProgressDialog;
class QResizeEvent;
class QFrame;
class QGroupBox;
class QLabel;
class QLineEdit;
class QMenu;
class QMenuBar;
class QPushButton;
class QTabWidget;

namespace npc {
class ExploreWindow;
}  // namespace npc

class TForm1 : public QMainWindow, private npc::SessionView {
  Q_OBJECT

  // First, so that the session exists before anything refers to it.
  npc::MessageBoxes& boxes_;
  npc::Session session_;

 public:
  // The message boxes are shown through `boxes`, which must outlive the window.
  explicit TForm1(npc::MessageBoxes& boxes, QWidget* parent = nullptr);
  ~TForm1() override;

  // The controls, one member each, in the order of the form.
  QTabWidget* PageControl1;
  QWidget* TabSheet1;
  QWidget* TabSheet2;
  QWidget* TabSheet3;
  npc::RadioGroup* RadioGroup1;
  QGroupBox* GroupBox1;
  QLineEdit* Edit1;
  QLineEdit* Edit2;
  QLabel* Label1;
  QLabel* Label2;
  QLineEdit* Edit3;
  QLineEdit* Edit4;
  QLabel* Label3;
  QLabel* Label4;
  QLabel* Label5;
  QLabel* Label6;
  QLabel* Label7;
  QLabel* Label8;
  QPushButton* Button1;
  npc::ChartWidget* Chart1;
  npc::FedSeries* Series1;
  npc::ChartWidget* Chart2;
  npc::FedSeries* Series2;
  QWidget* TabSheet4;
  npc::ChartWidget* Chart3;
  npc::FedSeries* Series3;
  npc::ResultsGridView* StringGrid1;
  npc::FileDialog* SaveDialog1;
  npc::FileDialog* OpenDialog1;
  QMenuBar* MainMenu1;
  QMenu* File1;
  QAction* Save1;
  QAction* Open1;
  QPushButton* Button2;
  QAction* Exit1;
  QAction* Print1;       // 印刷…: the one-page report on a printer
  QAction* SaveReport1;  // PDFレポートを保存…: the same page as a PDF file
  QAction* OpenMeasuredData1;  // 測定データを開く…: a measured data set beside the model
  QAction* FitMeasuredData1;   // フィット…: the sample's parameters from a measured data set
  QMenu* N1;
  QAction* N2;
  QGroupBox* GroupBox2;
  QLineEdit* Edit5;
  QLineEdit* Edit6;
  QLineEdit* Edit7;
  QLabel* Label9;
  QLabel* Label10;
  QLabel* Label11;
  QLabel* Label12;
  QLabel* Label13;
  QLabel* Label14;
  QMenu* Help1;
  QAction* N3;
  QAction* Tutorial1;
  QFrame* Panel1;
  QLabel* Label15;
  QLineEdit* Edit8;
  // What the results were computed with, over the verdict, when not silicon with
  // Maxwell-Boltzmann statistics.
  QLabel* ModelLabel;
  // The material and statistics the next run computes with, under the impurity boxes, when they
  // are not silicon with Maxwell-Boltzmann statistics.
  QLabel* MaterialLabel;
  // What the last run says besides its rows (Session::runNotes), at the foot of the window:
  // hidden while it has nothing to say, its whole text in its tooltip when it is cut short.
  QLabel* StatusLine;
  // オプション: 材料 and 統計, one checked item each.
  QMenu* MaterialMenu;
  QAction* MaterialSilicon;
  QAction* MaterialGermanium;
  QAction* MaterialGalliumArsenide;
  QAction* MaterialUserDefined;
  QMenu* StatisticsMenu;
  QAction* StatisticsBoltzmann;
  QAction* StatisticsFermiDirac;
  // オプション: 移動度モデル and ホール係数 r_H, the transport quantities' choices, one checked
  // item each.
  QMenu* MobilityMenu;
  QAction* MobilityTextbook;
  QAction* MobilityEmpirical;
  QMenu* HallFactorMenu;
  QAction* HallFactorOne;
  QAction* HallFactorLattice;
  npc::MaterialDialog* MaterialDialog1;
  // 表示: the teaching views.
  QMenu* ViewMenu;
  // What the charts show: checkable items, the horizontal axis and the n and p axes' scale (one
  // checked item each), and the held comparison sets.
  QAction* ViewLevels;
  QAction* ViewIntrinsic;
  QAction* ViewIonisation;
  QAction* ViewRegimes;
  // 輸送: the transport tab; σ beside ρ on its resistivity chart (enabled while 輸送 is checked).
  QAction* ViewTransport;
  QAction* ViewConductivity;
  QMenu* XAxisMenu;
  QAction* XAxisInverseTemperature;
  QAction* XAxisTemperature;
  QMenu* CarrierAxisMenu;
  QAction* CarrierAxisLogarithmic;
  QAction* CarrierAxisLinear;
  QAction* HoldResults;
  QAction* ClearHeldResults;
  // The ionisation chart's tab, the last, shown while イオン化率 is checked.
  QWidget* TabSheet5;
  npc::ChartWidget* Chart4;
  // The transport tab, after the ionisation chart's, shown while 輸送 is checked: its own tabs
  // hold the mobility (Chart5), resistivity (Chart6) and Hall coefficient (Chart7) charts.
  QWidget* TabSheet6;
  QTabWidget* TransportPages;
  QWidget* MobilitySheet;
  QWidget* ResistivitySheet;
  QWidget* HallSheet;
  npc::ChartWidget* Chart5;
  npc::ChartWidget* Chart6;
  npc::ChartWidget* Chart7;
  // 表示 > 詳しい列 (checkable): the grid's detailed columns.
  QAction* DetailedColumnsItem;
  // 表示 > パラメータ探索…: the exploration window, made when first asked for.
  QAction* ExploreItem;
  npc::ExploreWindow* ExploreWindow1 = nullptr;
  // 表示 > 並べて表示 (checkable, off at start): the n, p and EF charts (and the ionisation chart
  // while イオン化率 is checked) two across and two down on a page of their own, the first tab,
  // in place of their tabs; 結果 stays a tab. Enabled while the tab area holds two charts of
  // their starting size across and two down (sideBySideTabAreaSize); a window made smaller
  // switches it off.
  QAction* ViewSideBySide;
  QWidget* SideBySideSheet;
  // 測定データを消去, and 補正なしの当てはめも表示 (a slope's plain fit beside its corrected one).
  QAction* ClearMeasuredData;
  QAction* ViewPlainSlope;

  // The window's inside size (menu bar included) at the start, which is also its smallest: at
  // it every control stands where the form was designed. A larger window gives the tab area the
  // room it gains (main_window_layout.cpp).
  static QSize startingSize();
  // The smallest tab area (PageControl1's size) that shows the charts side by side.
  static QSize sideBySideTabAreaSize();
  bool sideBySideShown() const { return Chart1->parentWidget() == SideBySideSheet; }

  // The command handlers. Each runs inside the guard that shows an exception in the error box.
  void Button1Click(QObject* Sender);
  void Save1Click(QObject* Sender);
  void Open1Click(QObject* Sender);
  void Button2Click(QObject* Sender);
  void N2Click(QObject* Sender);
  void RadioGroup1Click(QObject* Sender);
  void Exit1Click(QObject* Sender);
  void Print1Click(QObject* Sender);
  void SaveReport1Click(QObject* Sender);
  void N3Click(QObject* Sender);
  void Tutorial1Click(QObject* Sender);
  void MaterialClick(QObject* Sender);
  void StatisticsClick(QObject* Sender);
  void MobilityModelClick(QObject* Sender);
  void HallFactorClick(QObject* Sender);
  void ChartViewClick(QObject* Sender);
  void HoldResultsClick(QObject* Sender);
  void ClearHeldResultsClick(QObject* Sender);
  void OpenMeasuredData1Click(QObject* Sender);
  void FitMeasuredData1Click(QObject* Sender);
  // Called with the fit dialog before it shows (tests and screenshots answer it); without one the
  // dialog runs modally for the user.
  std::function<void(npc::FitDialog&)> fitDialogScript;

  // A published temperature's transport quantities (SessionView, while 輸送 is on): onto the
  // transport charts.
  void transportPointAdded(double x, const npc::TransportPoint& point) override;
  const npc::TransportChartViews& transportViews() const { return *transportViews_; }

  // The session: the calculation state and the commands.
  npc::Session& session() { return session_; }
  // The calculation state: the seven numbers of the last run or load, the engine's working
  // values and rowCount (the session's).
  npc::EngineState& state;

  npc::ChartWidget* chart(int number) const;
  // Series1, Series2 or Series3: the series of chart 1, 2 or 3 as a run reaches it.
  npc::FedSeries* series(int number) const;
  QLineEdit* box(int number) const;

  // Opens a parameter file as 開く does, without the dialog (a file named on the command line, or
  // dropped on the window): a file that cannot be loaded shows the usual warning and changes
  // nothing. The file's name as the system holds it, bytes that need not be UTF-8 (a command-line
  // argument, given on as it came: a QString could not hold such a name), or as a QString (a
  // dropped file's, which Qt has decoded already).
  void openFile(const std::string& path);
  void openFile(const QString& path);
  // A parameter file named on the command line (a double click on it, the desktop entry's %f):
  // argv[1] unless it is an option, opened as openFile opens it once the event loop runs (the
  // window showing). Its name goes on as the bytes it came in.
  void openFileNamedOnCommandLine(int argc, char** argv);

  // Taking results out, from the context menus of the grid and the charts. The two dialogs start
  // in the folder last used by either during the session; nothing of it is stored on disk.
  npc::FileDialog csvSaveDialog{npc::FileDialog::Kind::Save};
  npc::FileDialog pictureSaveDialog{npc::FileDialog::Kind::Save};
  npc::PictureSizeDialog pictureSizeDialog;
  // "CSVで保存…": the whole results grid as a CSV file.
  void saveResultsCsv();
  // savePictureCommandText(): the chart's picture as PNG, or SVG for a .svg name.
  void saveChartPicture(npc::ChartWidget* chart);
  npc::FileDialog reportSaveDialog{npc::FileDialog::Kind::Save};
  // 測定データを開く…: the file, then what its columns hold (main_window_measured_data.cpp).
  npc::FileDialog measuredDataOpenDialog{npc::FileDialog::Kind::Open};
  npc::MeasuredDataDialog measuredDataDialog;
  // Shift and a drag across the n, p, resistivity or Hall chart read the slope of its points
  // between fromT and toT [K]: of the newest measured data set on it with two points there, else
  // of the run's own curve.
  void readSlope(npc::ChartWidget* chart, double fromT, double toT);
  // The report of the last run as the window shows it (report_page.h), and its printing on a
  // printer the print dialog has set up.
  npc::ReportContents currentReport() const;
  bool printCurrentReport(QPrinter& printer) const;
  // The charts the report draws: n, p, EF, and the resistivity chart while 輸送 is on.
  std::array<const npc::ChartWidget*, 4> reportCharts() const;

  // A sweep still running after this long shows the progress dialog with its "中止" button.
  int progressDelayMs = 300;
  // True while the Run command's sweep is in progress (no other command starts meanwhile).
  bool sweepRunning() const { return session_.sweepRunning(); }
  // The progress dialog of the running sweep, once it shows.
  QProgressDialog* sweepProgress() const { return progress_; }

 protected:
  // The close box ends a running sweep first, then the program, without a question.
  void closeEvent(QCloseEvent* event) override;
  // A parameter file (*.n_p) dropped on the window is opened.
  void dragEnterEvent(QDragEnterEvent* event) override;
  void dropEvent(QDropEvent* event) override;
  // The controls follow the window's size (main_window_layout.cpp).
  void resizeEvent(QResizeEvent* event) override;

 private:
  // The form's controls and menu, in their places (main_window_form.cpp).
  void buildInputPanel(QWidget* client);
  void buildResultViews(QWidget* client);
  void buildMenu();
  // The transport tab with its three charts and their views (main_window_transport.cpp).
  void buildTransportViews();
  // The transport charts' views as the session's chart views say: the tab shown or not.
  void showTransportViews(const npc::ChartViews& views);
  void addChartViewItems();
  void addDataViewItems();
  void setTabOrder();
  // The window's growth (main_window_layout.cpp): the tab area and what fills its pages, the
  // verdict panel and the status line placed for the window's size; 並べて表示 enabled while it
  // fits, and the charts moved onto their shared page and back.
  void layOutForSize();
  bool sideBySideFits() const;
  void updateSideBySideItem();
  void showSideBySide(bool on);
  // The page of the chart's own tab (TabSheet1, 2, 3 or 5, or a page of TransportPages),
  // wherever the chart shows now, and the text of that tab.
  QWidget* chartSheet(const npc::ChartWidget* chart) const;
  QString chartTabText(const npc::ChartWidget* chart) const;
  // Enables the commands that may start now: none of them while a sweep runs.
  void updateCommands();
  // Before a sweep first runs the event loop (a progress step, a message box): its commands
  // disabled, once.
  void holdCommandsForSweep();
  // Checks the menu items of the choices for the next run, and names them in MaterialLabel.
  void updateChoiceMenus();
  // Checks the 表示 items of the session's chart views.
  void updateChartViewMenus();
  // A progress step of a sweep: the progress dialog once the sweep has run a moment, and the
  // window's events. False when 中止 or the close box asked the sweep to stop.
  bool runEventsDuringSweep(const npc::SweepProgress& progress);
  void showProgress(const npc::SweepProgress& progress);
  void updateProgress(const npc::SweepProgress& progress);

  // What the session shows.
  bool showMessage(const npc::MessageBoxRequest& message) override;
  void boxRejected(int box) override;
  void boxTextChanged(int box, const std::string& text) override;
  void verdictChanged(const std::string& text) override;
  void seriesCleared(int chart) override;
  void pointAdded(int chart, double x, double y) override;
  void teachingPointAdded(double x, const npc::TeachingPoint& point) override;
  void chartViewsChanged() override;
  void heldSetsChanged() override;
  void measuredDataChanged() override;
  // The measured data's items and views (main_window_measured_data.cpp).
  void addMeasuredDataItems();
  void buildMeasuredDataViews();
  void gridShaped(int col0Width) override;
  void runNoteAdded(const npc::RunNote& note) override;
  void runNotesCleared() override;
  void updateStatusLine();
  // The charts' marks of the rows that are not neutral, as the session has them now.
  void showNotNeutralMarks();
  void choicesChanged() override { updateChoiceMenus(); }
  // The input panel laid out for the mode (the selector's, or a file's): its rows, the group's
  // height and caption, the selector's checked item, and the exploration window's sliders.
  void dopingModeChanged(npc::DopingMode mode) override;
  void resultsLabelChanged(const std::string& label) override;
  void sweepStarted() override;
  bool sweepContinues(const npc::SweepProgress& progress) override;
  void sweepEnded() override;

  QString resultsFolder_;  // the folder last used by the dialogs that save results
  QElapsedTimer sweepClock_;
  std::string shownVerdict_;
  std::int64_t markedRowsShown_ = 0;  // the not-neutral rows the charts' marks show  // the verdict box's text as last written from a std::string
  QProgressDialog* progress_ = nullptr;
  bool closeRequested_ = false;
  bool commandsHeld_ = false;  // the running sweep's commands are disabled (holdCommandsForSweep)
  QWidget* chartTabBeforeSideBySide_ = nullptr;  // the tab in front when 並べて表示 was checked
  std::unique_ptr<npc::TeachingChartViews> teachingViews_;
  std::unique_ptr<npc::TransportChartViews> transportViews_;
  std::unique_ptr<npc::MeasuredDataViews> measuredViews_;
  npc::MeasuredDataChoice measuredDataChoice_;  // what the last data file's columns held
  // A run's points on their way to the charts (sweep_feed.h: its thread rule).
  std::unique_ptr<npc::SweepFeed> sweepFeed_;
};

// The main window, created first at start-up.
extern TForm1* Form1;
