#include "ui/explore_window.h"

#include <QGridLayout>
#include <QScreen>
#include <QHideEvent>
#include <QShowEvent>
#include <QLabel>
#include <QLineEdit>
#include <QSlider>

#include "session/exploration.h"
#include "session/session.h"

#include <algorithm>

namespace npc {

QPoint placeBeside(const QRect& owner, const QSize& own, const QRect& available) {
  // An edge at `at` of a window `length` long, moved onto [low, high) as far as the window fits.
  const auto keptOn = [](int at, int length, int low, int high) { return std::clamp(at, low, std::max(low, high - length)); };
  const int areaRight = available.left() + available.width(), areaBottom = available.top() + available.height();
  const int ownerRight = owner.left() + owner.width(), ownerBottom = owner.top() + owner.height();
  if (ownerRight >= available.left() && ownerRight + own.width() <= areaRight && own.height() <= available.height()) {
    return {ownerRight, keptOn(owner.top(), own.height(), available.top(), areaBottom)};
  }
  if (ownerBottom >= available.top() && ownerBottom + own.height() <= areaBottom && own.width() <= available.width()) {
    return {keptOn(owner.left(), own.width(), available.left(), areaRight), ownerBottom};
  }
  const int centredLeft = owner.left() + (owner.width() - own.width()) / 2;
  const int centredTop = owner.top() + (owner.height() - own.height()) / 2;
  return {keptOn(centredLeft, own.width(), available.left(), areaRight),
          keptOn(centredTop, own.height(), available.top(), areaBottom)};
}

ExploreWindow::ExploreWindow(Session& session, const std::array<QLineEdit*, 4>& boxes, std::function<void()> run,
                             QWidget* parent)
    : QDialog(parent), session_(session), boxes_(boxes), run_(std::move(run)) {
  setObjectName("ExploreWindow");
  setWindowTitle(tr("パラメータ探索"));
  setModal(false);
  const QString captions[4] = {tr("ドナー密度ND"), tr("ドナー準位ΔED"), tr("アクセプタ密度NA"), tr("アクセプタ準位ΔEA")};
  const char* const names[4] = {"ND", "dED", "NA", "dEA"};
  auto* layout = new QGridLayout(this);
  layout->setColumnStretch(1, 1);
  for (int box = 1; box <= 4; ++box) {
    const std::size_t i = static_cast<std::size_t>(box - 1);
    const ExploredQuantity quantity = exploredQuantityOfBox(box);
    auto* caption = new QLabel(captions[i], this);
    auto* slider = new QSlider(Qt::Horizontal, this);
    slider->setObjectName(QString::fromLatin1(names[i]) + "Slider");
    slider->setRange(0, lastExploredPosition(quantity));
    // Page steps: a decade of density, 1 meV of level.
    slider->setPageStep(10);
    slider->setMinimumWidth(quantity == ExploredQuantity::Density ? 280 : 400);
    auto* value = new QLabel(this);
    value->setObjectName(QString::fromLatin1(names[i]) + "Value");
    value->setMinimumWidth(110);
    layout->addWidget(caption, box - 1, 0);
    layout->addWidget(slider, box - 1, 1);
    layout->addWidget(value, box - 1, 2);
    sliders_[i] = slider;
    values_[i] = value;
    captions_[i] = caption;
    connect(slider, &QSlider::valueChanged, this, [this, box](int position) { sliderMoved(box, position); });
    connect(slider, &QSlider::sliderReleased, this, [this, box] { sliderReleased(box); });
    connect(boxes_[i], &QLineEdit::textChanged, this, [this, box](const QString& text) { boxTextChanged(box, text); });
    boxTextChanged(box, boxes_[i]->text());
  }
  showSlidersOfMode(session_.dopingMode());
}

void ExploreWindow::showSlidersOfMode(DopingMode mode) {
  mode_ = mode;
  bool changed = false;
  for (int box = 1; box <= 4; ++box) {
    const std::size_t i = static_cast<std::size_t>(box - 1);
    const bool shown = sliderShown(box);
    if (sliders_[i]->isHidden() != shown) continue;
    changed = true;
    for (QWidget* widget : {static_cast<QWidget*>(captions_[i]), static_cast<QWidget*>(sliders_[i]),
                            static_cast<QWidget*>(values_[i])}) {
      widget->setVisible(shown);
    }
  }
  // A row hidden gives its height back, one shown takes it; a size the user chose stays
  // otherwise.
  if (changed) adjustSize();
}

// An exploration lasts from opening the window to closing it; minimising and restoring it (the
// system's spontaneous hide and show) neither ends nor starts one.
void ExploreWindow::showEvent(QShowEvent* event) {
  if (!event->spontaneous()) {
    showSlidersOfMode(session_.dopingMode());  // the mode may have changed while the window was closed
    placeBesideMainWindow();
    session_.beginExploration();
  }
  QDialog::showEvent(event);  // leaves a window placed as it is
}

void ExploreWindow::placeBesideMainWindow() {
  const QWidget* owner = parentWidget() ? parentWidget()->window() : nullptr;
  if (!owner || !owner->isVisible() || !owner->screen()) return;
  // Not shown yet, the window knows no frame of its own: the main window's, from the same window
  // manager, stands in for it.
  const QRect ownerFrame = owner->frameGeometry(), ownerInside = owner->geometry();
  const QMargins frame(ownerInside.left() - ownerFrame.left(), ownerInside.top() - ownerFrame.top(),
                       ownerFrame.right() - ownerInside.right(), ownerFrame.bottom() - ownerInside.bottom());
  move(placeBeside(ownerFrame, size().grownBy(frame), owner->screen()->availableGeometry()));
}

void ExploreWindow::hideEvent(QHideEvent* event) {
  if (!event->spontaneous()) session_.endExploration();
  QDialog::hideEvent(event);
}

void ExploreWindow::showValue(int box, const QString& text) {
  const QString unit = exploredQuantityOfBox(box) == ExploredQuantity::Density ? QStringLiteral(" cm^-3")
                                                                                : QStringLiteral(" meV");
  valueLabel(box)->setText(text + unit);
}

void ExploreWindow::boxTextChanged(int box, const QString& text) {
  showValue(box, text);
  if (following_) return;
  // Typing moves the slider to the text's nearest position; a text that is no number leaves it.
  const std::optional<int> position = exploredPositionOfText(exploredQuantityOfBox(box), text.toStdString());
  if (!position) return;
  following_ = true;
  slider(box)->setValue(*position);
  following_ = false;
}

void ExploreWindow::sliderMoved(int box, int position) {
  // A hidden slider (a key press on it, a value set) leaves its box, which the mode hides too.
  if (following_ || !sliderShown(box)) return;
  following_ = true;  // the box's text comes back through boxTextChanged
  session_.exploreBoxText(box, exploredPositionText(exploredQuantityOfBox(box), position));
  following_ = false;
  runWaiting_ = true;
  // A long sweep waits for the slider's release; keys and clicks on the groove run at once.
  if (!slider(box)->isSliderDown() || session_.explorationFollowsSlider()) runNow();
}

void ExploreWindow::sliderReleased(int) {
  if (runWaiting_) runNow();
}

void ExploreWindow::runNow() {
  if (running_ || session_.sweepRunning()) {
    runAgain_ = true;  // the latest texts run once this run has ended
    return;
  }
  running_ = true;
  do {
    runAgain_ = false;
    runWaiting_ = false;
    run_();
  } while (runAgain_);
  running_ = false;
}

}  // namespace npc
