#include "ui/message_boxes.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QMessageBox>
#include <QPushButton>

namespace npc {

bool MessageBoxes::consent(const std::string& text) { return show(consentMessage(text)); }

void MessageBoxes::inform(const std::string& text) {
  show(informMessage(text, programFileName().toStdString()));
}

bool MessageBoxes::yesNo(const std::string& text, const std::string& caption) {
  return show(yesNoMessage(text, caption));
}

void MessageBoxes::warning(const std::string& text, const std::string& caption) {
  show(warningMessage(text, caption));
}

void MessageBoxes::errorBox(const std::string& message) {
  show(errorMessage(message, programFileName().toStdString()));
}

void MessageBoxes::mathReport(const std::string& text) {
  show(mathReportMessage(text, programFileName().toStdString()));
}

bool MessageBoxes::show(const MessageBoxRequest& request) { return present(visibleMessage(request)); }

bool QtMessageBoxes::present(const MessageBoxRequest& request) {
  QMessageBox box(owner_);
  box.setWindowTitle(QString::fromStdString(request.caption));
  box.setText(QString::fromStdString(request.text));
  box.setTextFormat(Qt::PlainText);  // a message is never markup, whatever it contains
  box.setIcon(request.icon == MessageBoxIcon::Error ? QMessageBox::Critical : QMessageBox::NoIcon);
  switch (request.buttons) {
    case MessageBoxButtons::Ok:
      box.setStandardButtons(QMessageBox::Ok);
      box.setDefaultButton(QMessageBox::Ok);
      break;
    case MessageBoxButtons::OkCancel:
      box.setStandardButtons(QMessageBox::Ok | QMessageBox::Cancel);
      box.setDefaultButton(QMessageBox::Ok);
      break;
    case MessageBoxButtons::YesNo:
      box.setStandardButtons(QMessageBox::Yes | QMessageBox::No);
      box.setDefaultButton(QMessageBox::Yes);
      break;
  }
  const int answer = box.exec();
  return answer == QMessageBox::Ok || answer == QMessageBox::Yes;
}

bool ScriptedMessageBoxes::present(const MessageBoxRequest& request) {
  shown_.push_back(request);
  if (request.buttons == MessageBoxButtons::Ok) return true;
  if (answers_.empty()) return defaultAnswer_;
  const bool answer = answers_.front();
  answers_.pop_front();
  return answer;
}

QString programFileName() {
  QString path;
  if (QCoreApplication::instance()) {
    path = QCoreApplication::applicationFilePath();
  } else {
    path = QFileInfo(QStringLiteral("/proc/self/exe")).symLinkTarget();
  }
  return QFileInfo(path).fileName();
}

QString applicationTitleFor(const QString& programPath) {
  return QString::fromStdString(applicationTitleOf(QFileInfo(programPath).fileName().toStdString()));
}

QString applicationTitle() { return applicationTitleFor(programFileName()); }

}  // namespace npc
