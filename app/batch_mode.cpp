#include "app/batch_mode.h"

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "app/batch_options.h"
#include "session/slope_reading.h"
#include "session/chart_point_reducer.h"
#include "params/atomic_file.h"
#include "params/delimited_text.h"
#include "session/report_temperature.h"
#include "session/session.h"

namespace npc {

const char* const kBatchUsage =
    "usage: npcalc --csv [FILE.n_p] [--nd TEXT] [--ded TEXT] [--na TEXT] [--dea TEXT]\n"
    "                    [--tstart TEXT] [--tend TEXT] [--tstep TEXT] [--yes] [--save FILE]\n"
    "                    [--png-dir DIR [--scale N] [--show VIEWS] [--x-axis 1000/t|t]]\n"
    "                    [--material si|ge|gaas] [--statistics mb|fd]\n"
    "                    [--eg0 TEXT] [--alpha TEXT] [--beta TEXT] [--me TEXT] [--valleys TEXT] [--mh TEXT]\n"
    "                    [--extra-columns] [--transport] [--mobility textbook|empirical]\n"
    "                    [--hall-factor 1|1.18] [--report FILE.pdf]\n"
    "                    [--measured FILE --quantity n|p|rho|sigma|rh|nh [--measured-x t|1000/t]]\n"
    "                    [--slope T1:T2] [--fit nd,na,ded,dea]\n"
    "       npcalc --help | --version\n"
    "       npcalc [FILE.n_p]     opens the window (a display is needed), and the file in it\n"
    "  --lang ja|en (anywhere) chooses the language: the window follows LANGUAGE, LC_ALL,\n"
    "    LC_MESSAGES or LANG otherwise; the batch mode's CSV header and messages stay\n"
    "    Japanese unless --lang en is given.\n"
    "  --csv runs the calculation without a window and prints the results grid as CSV,\n"
    "    each row as it is computed. FILE.n_p is loaded first, as the Open command does.\n"
    "  Each option replaces the text of its input box (default: 1e16 39 1e10 45 10 1000 10).\n"
    "  --yes answers OK to the question about steps below 1 K (default: Cancel).\n"
    "  --save FILE saves the numbers of the run afterwards, as the Save command does.\n"
    "  --png-dir DIR writes the three charts afterwards as DIR/n.png, p.png and ef.png,\n"
    "    385x345 pixels as in the window, or N times that with --scale N (1 to 4).\n"
    "  --show VIEWS draws the pictures with the window's teaching views, a comma-separated\n"
    "    list of: levels (Ec, Ev, Ei, ED, EA on ef.png), ni (the intrinsic density on n.png and\n"
    "    p.png), ionisation (ND+/ND and NA-/NA as a fourth picture, ionisation.png), regimes\n"
    "    (the freeze-out, extrinsic and intrinsic ranges shaded on n.png and p.png), transport\n"
    "    (mobility.png, resistivity.png and hall.png).\n"
    "  --x-axis t draws the pictures against T [K] instead of 1000/T (--x-axis 1000/t).\n"
    "  --report FILE.pdf writes a one-page A4 report afterwards: the inputs, the verdict, the\n"
    "    n, p and EF charts (with --show's views) and the numbers at the row nearest 300 K.\n"
    "  Ctrl+C (SIGINT), SIGTERM or SIGHUP (a closed terminal) stops the sweep as the window's\n"
    "    中止 does: the rows so far, the verdict, --save and --png-dir as after any ended run,\n"
    "    then the program ends by that signal.\n"
    "  --material and --statistics choose the material (silicon by default) and the statistics\n"
    "    (Maxwell-Boltzmann by default; fd: Fermi-Dirac). --eg0 [eV], --alpha [eV/K], --beta [K],\n"
    "    --me and --mh [m0] and --valleys override one parameter of the material, which makes it\n"
    "    user-defined. A file's choices are loaded first, then these options apply.\n"
    "  --extra-columns adds four columns after the five: the intrinsic level Ei [eV], the\n"
    "    intrinsic carrier density ni [cm^-3] and the ionised fractions ND+/ND and NA-/NA.\n"
    "  --transport adds six columns after those: the mobilities mun and mup [cm^2/Vs], the\n"
    "    conductivity [S/cm], the resistivity [Ohm cm], the Hall coefficient RH [cm^3/C] and the\n"
    "    Hall mobility [cm^2/Vs]. --mobility chooses their model (textbook: lattice and\n"
    "    ionised-impurity scattering, the default; empirical: a fit to measurements) and\n"
    "    --hall-factor the Hall factor (1, the default, or 1.18 for 3pi/8).\n"
    "  --measured FILE loads a measured data set (rows of T [K], or 1000/T with --measured-x\n"
    "    1000/t, and the --quantity: n or p [cm^-3], rho [Ohm cm], sigma [S/cm], rh (R_H\n"
    "    [cm^3/C]) or nh (the Hall density [cm^-3])), drawn beside the model in the pictures.\n"
    "  --slope T1:T2 prints, instead of the rows, the activation energy of the n column\n"
    "    between T1 and T2 [K]: regime, plain and corrected Ea [eV] and the correction.\n"
    "  --fit nd,na,ded,dea (any of them) fits those parameters to the --measured data from the\n"
    "    boxes' values and prints, instead of the rows, each with its standard error, the RMS\n"
    "    residual in decades, the points, the iterations and whether it converged; the run,\n"
    "    --save and --png-dir then take the fitted values. Exit status 1 when it did not converge.\n"
    "Exit status: 0 done, 1 ended early or a file could not be written, 2 usage,\n"
    "  128+N after signal N.\n";

std::string versionLine() { return "npcalc " + kVersionNumber + "\n"; }

namespace {

// The descriptors whose files --save and --png-dir never replace: stdout and stderr.
const std::vector<int> kOutputDescriptors = {1, 2};

// What the batch mode shows of the session: messages as lines on the error stream, rows as CSV
// lines on the output as they are published, the charts' points for their pictures.
class BatchView : public SessionView {
 public:
  BatchView(std::ostream& out, std::ostream& err, const std::atomic<int>* stopSignal)
      : out_(out), err_(err), stopSignal_(stopSignal) {}

  Session* session = nullptr;
  bool consentAnswer = false;
  bool keepPoints = false;
  bool keepTeaching = false;  // for the pictures' teaching views
  bool extraColumns = false;  // the detailed columns after the run's five
  bool transportColumns = false;  // the transport columns after those
  bool keepTransport = false;     // for the pictures' transport view
  bool keepKeyRow = false;    // the row nearest 300 K, for the report
  // --slope: the rows go to the slope over this range [K] instead of the output.
  std::optional<std::pair<double, double>> slopeRange;
  bool fitting = false;  // --fit: the fit goes out instead of the rows
  bool rowsReplaced() const { return slopeRange || fitting; }
  std::optional<SlopeRun> slope;

  bool showMessage(const MessageBoxRequest& message) override {
    // A line for each of the message's lines (the math reports' counts have one for each text).
    const std::string prefix = (message.kind == MessageBoxKind::Error ? std::string("error") : message.caption) + ": ";
    for (std::size_t start = 0, end = 0; end != std::string::npos; start = end + 1) {
      end = message.text.find('\n', start);
      line(prefix + message.text.substr(start, end == std::string::npos ? std::string::npos : end - start));
    }
    if (message.kind != MessageBoxKind::Consent) return true;
    // Named by the captions the window gives the buttons.
    if (!consentAnswer) {
      line("npcalc: answered " + buttonCaption(MessageBoxAnswer::Cancel) + "; --yes answers " +
           buttonCaption(MessageBoxAnswer::Ok) + " to this question");
    }
    return consentAnswer;
  }
  // The run's notes as they come: the window's status line, one line each.
  void runNoteAdded(const RunNote& note) override {
    line((note.kind == RunNote::Warning ? "warning: " : "note: ") + note.text);
  }
  void line(const std::string& text) { err_ << withVisibleControlCharacters(text) << "\n" << std::flush; }
  // The error line said what is wrong with the text; this one says whose text it was, named by
  // its option even when the text came from a file or was the starting one.
  void boxRejected(int box) override { line("npcalc: the text of " + boxOptionName(box) + " cannot be read as a number"); }

  void seriesCleared(int chart) override {
    charts_.at(static_cast<std::size_t>(chart - 1)).clear();
    if (chart == 1) {
      for (ChartPointReducer& curve : teachingCurves_) curve.clear();
      for (ChartPointReducer& curve : transportCurves_) curve.clear();
      outsideModel_.clear();
      outsideFrom_.reset();
      lastInsideX_.reset();
      regimes_.clear();
    }
  }
  void pointAdded(int chart, double x, double y) override {
    if (keepPoints) charts_[static_cast<std::size_t>(chart - 1)].add(x, y);
    if (chart <= 2) densities_[chart - 1] = y;
  }
  void teachingPointAdded(double x, const TeachingPoint& point) override {
    teaching_ = point;
    if (slopeRange) {
      // The run's own ND and NA decide which carriers are compensated.
      if (!slope) slope.emplace(slopeRange->first, slopeRange->second, session->state().sweep.ND, session->state().sweep.NA);
      slope->add(1000 / x, densities_[0], densities_[1], point);
    }
    if (keepTeaching) addTeachingCurves(x, point);
  }
  void addTeachingCurves(double x, const TeachingPoint& point) {
    for (std::size_t c = 0; c < kTeachingCurveCount; ++c) {
      const auto curve = static_cast<TeachingCurve>(c);
      if (teachingCurveHasPoint(point, curve)) teachingCurves_[c].add(x, teachingValue(point, curve));
    }
    regimes_.add(x, point);
  }
  void transportPointAdded(double x, const TransportPoint& point) override {
    transport_ = point;
    if (!keepTransport) return;
    for (std::size_t c = 0; c < kTransportCurveCount; ++c) {
      transportCurves_[c].add(x, transportCurveValue(point, static_cast<TransportCurve>(c)));
    }
    // The ranges beyond the mobility model's temperatures, drawn dashed: each from the last point
    // inside (if any) through the points beyond to the next point inside (if any).
    if (point.outsideModelRange) {
      if (!outsideFrom_) outsideFrom_ = lastInsideX_.value_or(x);
      outsideTo_ = x;
    } else {
      if (outsideFrom_) outsideModel_.emplace_back(*outsideFrom_, x);
      outsideFrom_.reset();
      lastInsideX_ = x;
    }
  }

  void rowPublished(std::int64_t row, const std::string (&cells)[5]) override {
    // Every row goes out as it comes, in the run's five columns (and the detailed four, and the
    // transport six); the header row first, before the first data row.
    if (rowsReplaced()) return;
    if (row == 1) appendHeaderRow();
    appendCsvRow(buffer_, cells, teaching_, extraColumns, transportColumns ? &transport_ : nullptr);
    ++rowsWritten_;
    if (keepKeyRow && nearestReportRow_.offer(cells[0])) {
      // Assigned into the strings kept: once they are long enough, no allocation.
      if (!keyRow_) keyRow_.emplace();
      for (std::size_t col = 0; col < 4; ++col) (*keyRow_)[col] = cells[col];
      (*keyRow_)[4] = detailedCellText(1, teaching_);  // ni
    }
    if (buffer_.size() >= kFlushBytes) flush();
  }

  // Without a report the rows come as text, formed on the sweep's workers in the words of
  // appendCsvRow: the report's row nearest 300 K is picked from the rows' cells one by one.
  // The transport pictures' curves and a slope's range take every point's quantities as it comes:
  // they too go the per-point way.
  const RowTextForm* rowTextForm() const override {
    return keepKeyRow || keepTransport || rowsReplaced() ? nullptr : &csvRows_;
  }
  void rowsPublished(std::int64_t firstRow, const TextRowBlock& rows) override {
    if (firstRow == 1) appendHeaderRow();
    buffer_.append(rows.text);
    rowsWritten_ += static_cast<std::int64_t>(rows.rows.size());
    if (keepPoints) {
      for (const TextRow& row : rows.rows) {
        for (std::size_t chart = 0; chart < 3; ++chart) charts_[chart].add(row.x, row.y[chart]);
        if (keepTeaching) addTeachingCurves(row.x, row.teaching);
      }
    }
    if (buffer_.size() >= kFlushBytes) flush();
  }

  bool sweepContinues(const SweepProgress&) override {
    return !outputFailed_ && !(stopSignal_ && stopSignal_->load() != 0);
  }

  // The grid as it stands, for a run that published no row (its rows were never written).
  void writeGridUnlessRowsWent() {
    if (rowsWritten_ == 0 && !rowsReplaced()) session->grid().appendRows(buffer_, 0, session->grid().rowCount(), ',', "\n");
  }

  // Writes what is buffered (whole rows); false once the output has failed (disk full, file too
  // large, closed). The stream's count says how much of it stands: all of it, none, or, where a
  // failed write could not be taken back (a pipe), up to a point that may lie inside a row.
  bool flush() {
    if (!outputFailed_ && !buffer_.empty()) {
      errno = 0;
      const auto size = static_cast<std::streamsize>(buffer_.size());
      const std::streamsize standing = out_ ? out_.rdbuf()->sputn(buffer_.data(), size) : 0;
      if (standing != size || out_.rdbuf()->pubsync() != 0) {
        outputFailed_ = true;
        outputErrno_ = errno;
        partialRow_ = standing > 0 && buffer_[static_cast<std::size_t>(standing) - 1] != '\n';
        out_.setstate(std::ios::badbit);
      }
    }
    buffer_.clear();
    return !outputFailed_;
  }
  // Text that goes out in place of the rows (--slope, --fit), by the rows' own way: a failed
  // write is reported at the end as theirs is.
  bool write(const std::string& text) {
    buffer_ += text;
    return flush();
  }
  bool outputFailed() const { return outputFailed_; }
  int outputErrno() const { return outputErrno_; }
  bool partialRowStands() const { return partialRow_; }
  // The texts of the row nearest 300 K (T, n, p, EF, ni), none before a row was published.
  const std::optional<std::array<std::string, 5>>& keyRow() const { return keyRow_; }

  ChartPictureData pictureData(const Session& session, int scale) const {
    ChartPictureData data;
    data.points = {charts_[0].points(), charts_[1].points(), charts_[2].points()};
    for (std::size_t c = 0; c < kTeachingCurveCount; ++c) data.teaching[c] = teachingCurves_[c].points();
    data.transport.electronMobility = transportCurves_[CurveElectronMobility].points();
    data.transport.holeMobility = transportCurves_[CurveHoleMobility].points();
    data.transport.resistivity = transportCurves_[CurveResistivity].points();
    data.transport.conductivity = transportCurves_[CurveConductivity].points();
    data.transport.hallCoefficient = transportCurves_[CurveHallCoefficient].points();
    data.transport.outsideModelRanges = outsideModel_;
    if (outsideFrom_) data.transport.outsideModelRanges.emplace_back(*outsideFrom_, outsideTo_);
    data.regimes = regimes_.ranges();
    data.notNeutral = session.notNeutral().ranges();
    data.degenerate = regimes_.degenerateRanges();
    data.views = session.chartViews();
    data.held = session.heldSets();
    data.measured = session.measuredData();
    data.holesMajority = session.state().sweep.NA > session.state().sweep.ND;
    data.scale = scale;
    data.subtitle = modelDescription(session.runChoices());
    return data;
  }

 private:
  // The rows as text, formed where they were solved.
  class CsvRowForm : public RowTextForm {
   public:
    explicit CsvRowForm(const BatchView& view) : view_(view) {}
    void appendRow(const SolvedPoint& point, std::string& text) const override {
      appendCsvRow(text, point.row->cells, point.teaching ? *point.teaching : TeachingPoint{}, view_.extraColumns,
                   view_.transportColumns ? point.transport : nullptr);
    }

   private:
    const BatchView& view_;
  };

  // The grid's header row, before the first data row (and the transport columns' headers).
  void appendHeaderRow() {
    const int detailedEnd = kRunColumns + (extraColumns ? kDetailedColumns : 0);
    const int columns = detailedEnd + (transportColumns ? kTransportColumns : 0);
    const GridCells& grid = session->grid();
    appendDelimitedRows(buffer_, 0, 1, 0, columns, ',', "\n", [&](int col, int) -> CellText {
      if (col < detailedEnd) return grid.cell(col, 0);
      return CellText(transportHeaderText(col - detailedEnd));
    });
  }
  // A data row as a CSV line: the run's five cells, with extraColumns the detailed four, and with
  // a transport point the transport six.
  static void appendCsvRow(std::string& out, const std::string (&cells)[5], const TeachingPoint& teaching,
                           bool extraColumns, const TransportPoint* transport) {
    const int detailedEnd = kRunColumns + (extraColumns ? kDetailedColumns : 0);
    const int columns = detailedEnd + (transport ? kTransportColumns : 0);
    std::string detailed;
    appendDelimitedRows(out, 0, 1, 0, columns, ',', "\n", [&](int col, int) -> std::string_view {
      if (col < kRunColumns) return cells[col];  // not copied
      detailed = col < detailedEnd ? detailedCellText(col - kRunColumns, teaching)
                                   : transportCellText(col - detailedEnd, *transport);
      return detailed;
    });
  }

  static constexpr std::size_t kFlushBytes = std::size_t{1} << 16;
  const CsvRowForm csvRows_{*this};
  std::ostream& out_;
  std::ostream& err_;
  const std::atomic<int>* stopSignal_;
  std::string buffer_;
  TeachingPoint teaching_;  // of the row about to be published
  double densities_[2] = {0, 0};  // n and p of the point being published [cm^-3]
  TransportPoint transport_;  // the same
  std::int64_t rowsWritten_ = 0;
  bool outputFailed_ = false;
  int outputErrno_ = 0;
  bool partialRow_ = false;  // the output's last row stands cut short
  std::array<ChartPointReducer, 3> charts_;
  std::array<ChartPointReducer, kTeachingCurveCount> teachingCurves_;  // for the pictures' views
  std::array<ChartPointReducer, kTransportCurveCount> transportCurves_;  // for the transport pictures
  std::vector<std::pair<double, double>> outsideModel_;  // x ranges beyond the mobility model's
  std::optional<double> outsideFrom_, lastInsideX_;
  double outsideTo_ = 0;
  RegimeRanges regimes_;
  NearestReportRow nearestReportRow_;
  std::optional<std::array<std::string, 5>> keyRow_;
};

// The files the run will replace, checked before it starts: none may be a FIFO, a device or
// anything else that is not a regular file, nor the file behind stdout or stderr.
std::vector<std::string> pictureFiles(const std::string& folder, bool ionisation, bool transport) {
  std::vector<std::string> files;
  const std::string start = folder + (folder.back() == '/' ? "" : "/");
  for (const std::string& name : kChartPictureNames) files.push_back(start + name);
  if (ionisation) files.push_back(start + kIonisationPictureName);
  if (transport) {
    for (const std::string& name : kTransportPictureNames) files.push_back(start + name);
  }
  return files;
}

// Where the writing of `path` puts its file: the path made absolute, the folders on it that exist
// resolved (their symbolic links followed, "." and ".." taken out), and a symbolic link that the
// name itself is followed as the writing follows it, to a file not there yet too.
std::filesystem::path fileWrittenFor(const std::string& path) {
  namespace fs = std::filesystem;
  constexpr int kLinksFollowed = 40;  // the system's own limit for one path
  std::error_code error;
  fs::path resolved = fs::absolute(path, error);
  if (error) return fs::path(path).lexically_normal();
  for (int link = 0; link < kLinksFollowed; ++link) {
    fs::path existing = fs::weakly_canonical(resolved, error);
    if (error) break;
    resolved = std::move(existing);
    if (!fs::is_symlink(fs::symlink_status(resolved, error))) break;
    const fs::path target = fs::read_symlink(resolved, error);
    if (error) break;
    resolved = resolved.parent_path() / target;  // an absolute target replaces the folder
  }
  return resolved.lexically_normal();
}

// True when two paths lead to one file: the same file (device and inode) where both exist, hard
// links included; else the same place once resolved.
bool nameTheSameFile(const std::string& first, const std::string& second) {
  std::error_code error;
  if (std::filesystem::equivalent(first, second, error)) return true;
  return fileWrittenFor(first) == fileWrittenFor(second);
}

// Draws the three charts and writes them all, or none.
bool writeChartPictures(BatchView& view, Session& session, const ChartPictureDrawer& drawCharts,
                        const std::string& folder, int scale) {
  const ChartPictures pictures = drawCharts ? drawCharts(view.pictureData(session, scale))
                                            : ChartPictures{{}, "no drawing of charts in this program"};
  if (!pictures.error.empty()) {
    view.line("npcalc: the charts cannot be drawn: " + pictures.error);
    return false;
  }
  const bool ionisation = session.chartViews().ionisation, transport = session.chartViews().transport;
  const std::vector<std::string> files = pictureFiles(folder, ionisation, transport);
  std::vector<FileToWrite> contents;
  for (std::size_t chart = 0; chart < 3; ++chart) contents.push_back({files[chart], pictures.png[chart]});
  if (ionisation) contents.push_back({files[3], pictures.png[3]});
  // The transport charts' pictures, one set with the others.
  for (std::size_t c = 0; transport && c < kTransportPictureNames.size(); ++c) {
    contents.push_back({files[(ionisation ? 4 : 3) + c], pictures.png[4 + c]});
  }
  const FileWriteResult written = writeFilesTogether(contents);
  if (!written) session.showMessage(warningMessage(written.errorText));
  return static_cast<bool>(written);
}

// Draws the report page and writes it whole, or not at all.
bool writeReport(BatchView& view, Session& session, const ReportDrawer& drawReport, const std::string& path) {
  const ReportPdf report = drawReport ? drawReport(session, view.pictureData(session, 1), view.keyRow())
                                      : ReportPdf{{}, "no drawing of reports in this program"};
  if (!report.error.empty()) {
    view.line("npcalc: the report cannot be drawn: " + report.error);
    return false;
  }
  const FileWriteResult written = writeFileAtomically(path, report.pdf);
  if (!written) session.showMessage(warningMessage(written.errorText));
  return static_cast<bool>(written);
}

// ---- The steps of a batch run ----------------------------------------------------------------

// --save naming one of the pictures that --png-dir writes: the picture would replace the saved
// numbers, so nothing runs. True after the usage line that says so.
bool saveNamesAPicture(const BatchOptions& options, std::ostream& err) {
  if (!options.savePath || !options.pictureFolder) return false;
  for (const std::string& picture : pictureFiles(*options.pictureFolder, options.chosenViews().ionisation, options.chosenViews().transport)) {
    if (!nameTheSameFile(*options.savePath, picture)) continue;
    err << withVisibleControlCharacters("npcalc: --save and --png-dir name the same file: " + *options.savePath) << "\n"
        << std::flush;
    return true;
  }
  return false;
}

// --report naming the file that --save or --png-dir writes: one would replace the other, so
// nothing runs. True after the usage line that says so.
bool reportNamesAnotherOutput(const BatchOptions& options, std::ostream& err) {
  if (!options.reportPath) return false;
  std::vector<std::pair<std::string, std::string>> others;  // option, file
  if (options.savePath) others.emplace_back("--save", *options.savePath);
  if (options.pictureFolder) {
    for (const std::string& picture : pictureFiles(*options.pictureFolder, options.chosenViews().ionisation, options.chosenViews().transport)) {
      others.emplace_back("--png-dir", picture);
    }
  }
  for (const auto& [option, file] : others) {
    if (!nameTheSameFile(*options.reportPath, file)) continue;
    err << withVisibleControlCharacters("npcalc: --report and " + option + " name the same file: " + *options.reportPath)
        << "\n" << std::flush;
    return true;
  }
  return false;
}

// The files the run will write, checked before it starts so that a long run does not end in a
// refusal: each may be replaced, and its folder takes the new file a write stages there (not a
// read-only filesystem, not a folder without write access). False after the warning about the
// first that fails.
bool outputFilesMayBeReplaced(const BatchOptions& options, Session& session) {
  std::vector<std::string> targets;
  if (options.savePath) targets.push_back(*options.savePath);
  if (options.reportPath) targets.push_back(*options.reportPath);
  if (options.pictureFolder) {
    for (const std::string& file : pictureFiles(*options.pictureFolder, session.chartViews().ionisation, session.chartViews().transport)) {
      targets.push_back(file);
    }
  }
  for (const std::string& target : targets) {
    std::string refusal = replacementRefusal(target, kOutputDescriptors);
    if (refusal.empty()) refusal = stagingRefusal(target);
    if (!refusal.empty()) {
      session.showMessage(warningMessage(refusal));
      return false;
    }
  }
  return true;
}

// As the Open command: the numbers and the box texts come from the file; then the options replace
// box texts and choose the model. An exit status when the run cannot start (the message said why).
std::optional<int> loadAndChooseModel(const BatchOptions& options, Session& session) {
  if (options.loadPath && !session.load(*options.loadPath)) return 1;
  for (const auto& [box, text] : options.replacedBoxes) session.setInputText(box, text);
  if (options.material) session.selectMaterial(*options.material);
  if (options.statistics) session.selectStatistics(*options.statistics);
  if (options.mobility) session.selectMobilityModel(*options.mobility);
  if (options.hallFactor) session.selectHallFactor(*options.hallFactor);
  if (options.materialParameters.empty()) return std::nullopt;
  MaterialTexts texts = materialTexts(session.choices().material);
  for (const auto& [parameter, text] : options.materialParameters) texts[static_cast<std::size_t>(parameter)] = text;
  if (!session.defineMaterial(texts, /*keepUnchanged=*/false)) return 2;
  return std::nullopt;
}

// The run, its rows on the output as they come; a signal (the view's stop flag) stops it as 中止
// does. A run that published no row writes the grid as it stands.
RunOutcome runWithRowsStreamed(Session& session, BatchView& view) {
  const RunOutcome outcome = session.run();
  view.writeGridUnlessRowsWent();
  view.flush();
  return outcome;
}

// --slope: the CSV of the n column's activation energy over the range, or the line saying why
// there is none. False when no slope was written.
bool writeSlope(BatchView& view) {
  const SlopeReading reading = view.slope ? view.slope->read(SlopeQuantity::Electrons)
                                          : readSlope(SlopeQuantity::Electrons, {}, 1, 2, {});
  if (!reading.ok()) {
    view.line("npcalc: " + reading.refusal);
    return false;
  }
  std::string csv = "regime,Ea [eV],Ea corrected [eV],correction\n";
  appendCsvCell(csv, regimeName(reading.regime.regime));
  csv += "," + gridNumberText(reading.plainEnergy, FloatFormat::ffGeneral) + "," +
         gridNumberText(reading.correctedEnergy, FloatFormat::ffGeneral) + "," + correctionKey(reading.correction) + "\n";
  return view.write(csv);
}

// --fit: the CSV of the fitted parameters (box units, the grid's number forms) and how the fit
// went; the line saying why when none was made, or why it did not converge. False then.
bool writeFit(BatchView& view, const SampleFitResult& fit) {
  static const char* const kKeys[kFitParameterCount] = {"nd", "ded", "na", "dea"};
  if (!fit.leftOut.empty()) view.line("note: " + fitLeftOutText(fit));
  if (!fit.made) {
    view.line("npcalc: " + fit.refusal);
    return false;
  }
  std::string csv = "parameter,value,standard error\n";
  for (const FitParameter p : fit.freeParameters) {
    const FloatFormat form = p == FitND || p == FitNA ? FloatFormat::ffExponent : FloatFormat::ffGeneral;
    csv += std::string(kKeys[p]) + "," + gridNumberText(fit.value[p], form) + "," + gridNumberText(fit.standardError[p], form) + "\n";
  }
  csv += "rms decades," + gridNumberText(fit.rmsDecades, FloatFormat::ffGeneral) + "\n";
  csv += "points," + std::to_string(fit.points) + "\n";
  csv += "iterations," + std::to_string(fit.iterations) + "\n";
  csv += std::string("converged,") + (fit.converged ? "yes" : "no") + "\n";
  const bool written = view.write(csv);
  if (!fit.converged) view.line("npcalc: " + fit.refusal);
  return fit.converged && written;
}

// Saved whatever way the run ended, as the Save command writes them: the numbers the run read.
// A box text that is not a number stopped the run before it read them all: the save was asked
// for before that was known, so the file stays as it was. False when nothing was saved.
bool saveAfterRun(const std::string& path, RunOutcome outcome, Session& session) {
  if (outcome == RunOutcome::InputRejected) {
    session.showMessage(warningMessage(saveSkippedText(path)));
    return false;
  }
  return session.save(path);
}

// The closing lines on the error stream: what the results were computed with (when not silicon
// with Maxwell-Boltzmann statistics), the verdict, and an output that failed. False for that.
bool reportTheEnd(const Session& session, BatchView& view) {
  if (!session.runChoices().isDefault()) view.line("material: " + modelDescriptionWithParameters(session.runChoices()));
  view.line("verdict: " + session.verdict());
  if (!view.outputFailed()) return true;
  view.line(std::string("npcalc: the results could not be written to the standard output") +
            (view.outputErrno() ? std::string(": ") + std::strerror(view.outputErrno()) : std::string()) +
            (view.partialRowStands() ? "; its last row stands cut short" : ""));
  return false;
}

int runBatch(const std::vector<std::string>& args, std::ostream& out, std::ostream& err,
             const std::string& programName, const ChartPictureDrawer& drawCharts,
             const std::atomic<int>* stopSignal, const ReportDrawer& drawReport) {
  BatchOptions options;
  if (const std::optional<int> ended = readBatchArguments(args, options, out, err)) return *ended;
  if (saveNamesAPicture(options, err) || reportNamesAnotherOutput(options, err)) return 2;

  const ChartViews chosen = options.chosenViews();
  BatchView view(out, err, stopSignal);
  view.consentAnswer = options.consentAnswer;
  view.extraColumns = options.extraColumns;
  view.transportColumns = options.transportColumns;
  // The report draws the charts as the pictures do, from the same points.
  view.keepPoints = options.pictureFolder.has_value() || options.reportPath.has_value();
  view.keepKeyRow = options.reportPath.has_value();
  view.keepTeaching = view.keepPoints && (chosen.levels || chosen.intrinsic || chosen.ionisation || chosen.regimes);
  view.keepTransport = view.keepPoints && chosen.transport;
  // The session keeps no rows: they go out as they come, and memory stays flat.
  SessionOptions sessionOptions;
  sessionOptions.programName = programName;
  sessionOptions.keepRows = false;
  sessionOptions.keepWorkerThreads = false;  // one run: the pictures after it may need the room
  sessionOptions.teachingPoints = view.keepTeaching || view.extraColumns || view.keepKeyRow ||  // ni of the report
                                  options.slopeRange.has_value();  // the regimes of the slope's range
  // The transport view (--show transport) asks for them through the session's views.
  sessionOptions.transportPoints = view.transportColumns;
  Session session(view, sessionOptions);
  view.session = &session;
  session.setChartViews(chosen);
  session.setDetailedColumns(view.extraColumns);

  if (!outputFilesMayBeReplaced(options, session)) return 1;
  if (const std::optional<int> refused = loadAndChooseModel(options, session)) return *refused;
  if (options.measuredPath &&
      !session.openMeasuredData(*options.measuredPath, *options.measuredQuantity,
                                options.measuredAxis.value_or(MeasuredAxis::Temperature))) {
    return 1;
  }
  view.slopeRange = options.slopeRange;
  // The fit first, from the boxes; a converged one's values go into them, and the run, --save and
  // --png-dir take them.
  std::optional<SampleFitResult> fit;
  if (options.fitFree) {
    view.fitting = true;
    fit = session.fitMeasuredData(0, *options.fitFree);
    if (fit->converged) session.applyFit(*fit);
  }
  const RunOutcome outcome = runWithRowsStreamed(session, view);

  int status = exitStatusOf(outcome);
  if (options.slopeRange && !writeSlope(view)) status = 1;
  if (fit && !writeFit(view, *fit)) status = 1;
  if (options.savePath && fit && !fit->converged) {
    view.line("npcalc: the fit did not converge: " + *options.savePath + " was not written");
  } else if (options.savePath && !saveAfterRun(*options.savePath, outcome, session)) {
    status = 1;
  }
  // The charts as the window would show them after the run, however it ended.
  if (options.pictureFolder &&
      !writeChartPictures(view, session, drawCharts, *options.pictureFolder, options.pictureScale.value_or(1))) {
    status = 1;
  }
  // The report on its own, after the pictures, however the run ended.
  if (options.reportPath && !writeReport(view, session, drawReport, *options.reportPath)) status = 1;
  if (!reportTheEnd(session, view)) status = 1;
  return status;
}

}  // namespace

int runBatchMode(const std::vector<std::string>& args, std::ostream& out, std::ostream& err,
                 const std::string& programName, const ChartPictureDrawer& drawCharts,
                 const std::atomic<int>* stopSignal, const ReportDrawer& drawReport) {
  // Whatever goes wrong ends in a message and a status of 1, never in an abort.
  try {
    return runBatch(args, out, err, programName, drawCharts, stopSignal, drawReport);
  } catch (...) {
    err << withVisibleControlCharacters("error: " + errorBoxText(exceptionMessage(std::current_exception()))) << "\n"
        << std::flush;
    return 1;
  }
}

}  // namespace npc
