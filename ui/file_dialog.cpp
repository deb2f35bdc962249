/*
 * Asks for one file name, through Qt's file dialog or a scripted answer in its place, and keeps
 * the chosen path in FileName and its folder for later use.
 */
#include "ui/file_dialog.h"

#include <QFileDialog>
#include <QFileInfo>
#include <QRegularExpression>

namespace npc {

QString suffixOfFilter(const QString& filterEntry) {
  // The capture stops at a space, semicolon or closing bracket, so the first of several patterns
  // counts: "Images (*.png *.jpg)" gives "png".
  static const QRegularExpression pattern(QStringLiteral("\\*\\.([^ ;)]+)"));
  const QRegularExpressionMatch match = pattern.match(filterEntry);
  return match.hasMatch() ? match.captured(1) : QString();
}

bool FileDialog::Execute(QWidget* parent) {
  std::optional<QString> chosen;
  if (scriptedAnswer) {
    chosen = scriptedAnswer();
  } else {
    QFileDialog dialog(parent);
    if (!title.isEmpty()) dialog.setWindowTitle(title);
    dialog.setNameFilter(filter);
    // Holds until the user picks a type, since filterSelected reports only that.
    dialog.setDefaultSuffix(defaultSuffix);
    // A name typed without an extension takes the one of the type the user picked.
    QObject::connect(&dialog, &QFileDialog::filterSelected, &dialog, [&dialog](const QString& entry) {
      const QString suffix = suffixOfFilter(entry);
      if (!suffix.isEmpty()) dialog.setDefaultSuffix(suffix);
    });
    if (!startFolder().isEmpty()) dialog.setDirectory(startFolder());
    if (kind_ == Kind::Save) {
      dialog.setAcceptMode(QFileDialog::AcceptSave);
      dialog.setFileMode(QFileDialog::AnyFile);
    } else {
      dialog.setAcceptMode(QFileDialog::AcceptOpen);
      dialog.setFileMode(QFileDialog::ExistingFile);
    }
    if (!presetName.isEmpty()) dialog.selectFile(presetName);
    if (dialog.exec() == QDialog::Accepted && !dialog.selectedFiles().isEmpty()) {
      chosen = dialog.selectedFiles().constFirst();
    }
  }
  // A cancelled dialog and an empty answer both end here, before FileName and the shared folder
  // change.
  if (!chosen || chosen->isEmpty()) return false;
  FileName = *chosen;
  if (sharedFolder) *sharedFolder = QFileInfo(FileName).absolutePath();
  return true;
}

}  // namespace npc
