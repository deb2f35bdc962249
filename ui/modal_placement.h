#pragma once
// Showing the version and usage dialogs modally, where a user expects them.
#include <QDialog>
#include <QPoint>
#include <QSize>

class QKeyEvent;

namespace npc {

// Top-left corner that centres a window of the given outer size on a screen of the given size:
// ((screen - window) / 2) in whole pixels, each coordinate at least 0.
QPoint centredTopLeft(QSize screen, QSize window);

// Shows the dialog modally and returns its modal result: QDialog::Accepted (1) from the OK
// button, QDialog::Rejected (0) from the close box.
// The first showing centres the dialog on the primary screen, using its outer (frame) size. Later
// showings open it where it was when it last closed, wherever the user had moved it; Qt would
// otherwise let the window manager place it afresh or centre it on its parent.
// The dialog is hidden afterwards, not destroyed, so whatever the user typed into it stays.
int showModalCentredFirstTime(QDialog& dialog);

// The version and usage dialogs: a tool window with a title and a close box, and an OK button
// as its only way out. With no Cancel button, Esc does not end it (QDialog would reject).
class OkOnlyDialog : public QDialog {
 public:
  explicit OkOnlyDialog(QWidget* parent);

 protected:
  void keyPressEvent(QKeyEvent* event) override;
};

}  // namespace npc
