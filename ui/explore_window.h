#pragma once
// パラメータ探索…: a window beside the main window with a slider for each impurity box (ND, ΔED,
// NA, ΔEA). Moving a slider writes its box's text and runs the sweep again: at every move while
// the sweep is short enough to follow the slider (session/exploration.h), otherwise when the
// slider is released. Typing into a box moves its slider. While the window is shown the session
// explores: each of the Run command's messages shows once. Only the sliders of the impurities the
// doping mode shows are shown, and only they write their boxes. It opens beside the main window
// where the screen has room for it (placeBeside).
#include <QDialog>
#include <QPoint>
#include <QRect>
#include <QSize>

#include <array>
#include <functional>

#include "session/doping_mode.h"

class QLabel;
class QLineEdit;
class QSlider;

namespace npc {

class Session;

// Where a window whose frame is `own` large opens beside another window's frame `owner`, on a
// screen's available area: to its right, top edges level, where the area has room there; else
// below it, left edges level; else over it, centred. Kept on the area in each case as far as it
// fits.
QPoint placeBeside(const QRect& owner, const QSize& own, const QRect& available);

class ExploreWindow : public QDialog {
  Q_OBJECT

 public:
  // boxes: the main window's boxes 1..4, whose texts the sliders follow; run: the window's Run
  // command. All must outlive the window.
  ExploreWindow(Session& session, const std::array<QLineEdit*, 4>& boxes, std::function<void()> run,
                QWidget* parent = nullptr);

  // Box 1..4's slider ("NDSlider", "dEDSlider", "NASlider", "dEASlider") and the label showing its
  // box's text ("NDValue", ...).
  QSlider* slider(int box) const { return sliders_[static_cast<std::size_t>(box - 1)]; }
  QLabel* valueLabel(int box) const { return values_[static_cast<std::size_t>(box - 1)]; }

  // Shows the rows of the impurities the mode shows (ND and ΔED, NA and ΔEA) and hides the
  // others; a hidden slider writes nothing. Made and shown, the window takes the session's mode.
  void showSlidersOfMode(DopingMode mode);
  // Whether box 1..4's slider is shown (and may write its box) in the mode last shown.
  bool sliderShown(int box) const { return box <= 2 ? modeShowsDonors(mode_) : modeShowsAcceptors(mode_); }

 protected:
  // Opening, the window places itself beside the main window (placeBeside).
  void showEvent(QShowEvent* event) override;
  void hideEvent(QHideEvent* event) override;

 private:
  void sliderMoved(int box, int position);
  void sliderReleased(int box);
  void boxTextChanged(int box, const QString& text);
  void showValue(int box, const QString& text);
  void runNow();
  void placeBesideMainWindow();

  Session& session_;
  std::array<QLineEdit*, 4> boxes_;
  std::function<void()> run_;
  std::array<QSlider*, 4> sliders_{};
  std::array<QLabel*, 4> values_{};
  std::array<QLabel*, 4> captions_{};
  DopingMode mode_ = DonorsAndAcceptors;
  bool following_ = false;    // a slider is being set from its box: no text written, no run
  bool runWaiting_ = false;   // a move was not run yet (a long sweep waits for the release)
  bool running_ = false;
  bool runAgain_ = false;     // a move came while the window's run was in progress
};

}  // namespace npc
