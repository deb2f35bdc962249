#include "ui/radio_group.h"

#include <QButtonGroup>
#include <QMouseEvent>
#include <QRadioButton>

namespace npc {

RadioGroup::RadioGroup(const QStringList& items, int itemIndex, QWidget* parent)
    : QGroupBox(parent), group_(new QButtonGroup(this)) {
  for (int i = 0; i < items.size(); ++i) {
    auto* button = new QRadioButton(items[i], this);
    group_->addButton(button, i);
    items_.push_back(button);
  }
  if (itemIndex >= 0 && itemIndex < itemCount()) items_[itemIndex]->setChecked(true);
  // Connected after the starting item is set: building the group raises no Click. A toggle to
  // "checked" happens only when the selection really changes.
  connect(group_, &QButtonGroup::idToggled, this, [this](int, bool checked) {
    if (checked) emit Click();
  });
  placeItems();
}

int RadioGroup::ItemIndex() const { return group_->checkedId(); }

void RadioGroup::placeItems() {
  // One column, the items spread evenly over the group's height.
  const int count = itemCount();
  if (count == 0) return;
  const int top = 4, bottom = 4, left = 4;
  const int slot = (height() - top - bottom) / count;
  for (int i = 0; i < count; ++i) {
    items_[i]->setGeometry(left, top + i * slot, width() - left - 2, slot);
  }
}

void RadioGroup::resizeEvent(QResizeEvent* event) {
  QGroupBox::resizeEvent(event);
  placeItems();
}

void RadioGroup::mousePressEvent(QMouseEvent* event) {
  if (event->button() == Qt::LeftButton) {
    dragging_ = true;
    setCursor(Qt::ForbiddenCursor);
  }
  event->accept();
}

void RadioGroup::mouseReleaseEvent(QMouseEvent* event) {
  if (dragging_ && event->button() == Qt::LeftButton) {
    dragging_ = false;
    unsetCursor();
  }
  event->accept();
}

}  // namespace npc
