#pragma once
// A group of radio items in one column with an item index, like the doping-mode selector.
// Click is raised only when the user makes another item the selected one: never while the
// window is built, never for the item that is already selected.
// Pressing the mouse on the group's own area (its frame, not an item) starts a drag of the group
// that no control accepts: the pointer shows the no-drop shape until the button is released.
#include <QGroupBox>
#include <QStringList>

#include <vector>

class QButtonGroup;
class QRadioButton;

namespace npc {

class RadioGroup : public QGroupBox {
  Q_OBJECT

 public:
  RadioGroup(const QStringList& items, int itemIndex, QWidget* parent);

  int ItemIndex() const;
  QRadioButton* item(int index) const { return items_.at(index); }
  int itemCount() const { return static_cast<int>(items_.size()); }
  // True while the no-drop drag of the group is under way.
  bool dragging() const { return dragging_; }

 signals:
  void Click();

 protected:
  void mousePressEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;

 private:
  void placeItems();

  std::vector<QRadioButton*> items_;
  QButtonGroup* group_;
  bool dragging_ = false;
};

}  // namespace npc
