#include "ui/file_dialog.h"

#include <QFileDialog>

namespace npc {

bool FileDialog::Execute(QWidget* parent) {
  std::optional<QString> chosen;
  if (scriptedAnswer) {
    chosen = scriptedAnswer();
  } else {
    QFileDialog dialog(parent);
    dialog.setNameFilter(kFilter);
    dialog.setDefaultSuffix(kDefaultSuffix);
    if (kind_ == Kind::Save) {
      dialog.setAcceptMode(QFileDialog::AcceptSave);
      dialog.setFileMode(QFileDialog::AnyFile);
    } else {
      dialog.setAcceptMode(QFileDialog::AcceptOpen);
      dialog.setFileMode(QFileDialog::ExistingFile);
    }
    if (dialog.exec() == QDialog::Accepted && !dialog.selectedFiles().isEmpty()) {
      chosen = dialog.selectedFiles().constFirst();
    }
  }
  if (!chosen || chosen->isEmpty()) return false;
  FileName = *chosen;
  return true;
}

}  // namespace npc
