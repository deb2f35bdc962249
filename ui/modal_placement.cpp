#include "ui/modal_placement.h"

#include <QDialog>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QRect>
#include <QScreen>
#include <QVariant>

#include <algorithm>

namespace npc {

namespace {

// The dialog remembers its place between showings in a dynamic property, so the two dialog
// classes need no member for it.
constexpr char kLastClosedAtProperty[] = "npcLastClosedAt";

}  // namespace

QPoint centredTopLeft(QSize screen, QSize window) {
  return {std::max(0, (screen.width() - window.width()) / 2),
          std::max(0, (screen.height() - window.height()) / 2)};
}

int showModalCentredFirstTime(QDialog& dialog) {
  const QVariant lastClosedAt = dialog.property(kLastClosedAtProperty);
  if (lastClosedAt.isValid()) {
    dialog.move(lastClosedAt.toPoint());
  } else if (const QScreen* screen = QGuiApplication::primaryScreen()) {
    // Make the native window now, so that the frame is known where the window system tells it
    // before mapping; elsewhere the outer size is still the client size at this point.
    dialog.ensurePolished();
    dialog.winId();
    const QSize outer = dialog.frameGeometry().size();
    const QRect area = screen->geometry();
    dialog.move(area.topLeft() + centredTopLeft(area.size(), outer));
  }

  const int result = dialog.exec();

  // QWidget::pos() of a window is the top-left corner of its frame, which is what move() takes.
  dialog.setProperty(kLastClosedAtProperty, dialog.pos());
  return result;
}

OkOnlyDialog::OkOnlyDialog(QWidget* parent)
    : QDialog(parent, Qt::Tool | Qt::WindowTitleHint | Qt::WindowCloseButtonHint | Qt::CustomizeWindowHint) {}

void OkOnlyDialog::keyPressEvent(QKeyEvent* event) {
  if (event->key() == Qt::Key_Escape && event->modifiers() == Qt::NoModifier) {
    event->ignore();
    return;
  }
  QDialog::keyPressEvent(event);
}

}  // namespace npc
