/*
 * Each kind of message is built into a request by a helper, and show() passes it to the virtual
 * present(), the one step that differs between the screen and the tests. The Qt version runs a
 * modal box, while the scripted one records the request and takes its answer from a queue. The
 * file name found at the end supplies the captions of several boxes.
 */
#include "ui/message_boxes.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QMessageBox>
#include <QPushButton>

#include <vector>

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

// The texts are cleaned here, ahead of the virtual call, so a scripted box records the same text
// that a user would see.
bool MessageBoxes::show(const MessageBoxRequest& request) { return present(visibleMessage(request)); }

bool QtMessageBoxes::present(const MessageBoxRequest& request) {
  QMessageBox box(owner_);
  box.setWindowTitle(QString::fromStdString(request.caption));
  box.setText(QString::fromStdString(request.text));
  box.setTextFormat(Qt::PlainText);  // a message is never markup, whatever it contains
  box.setIcon(request.icon == MessageBoxIcon::Error ? QMessageBox::Critical : QMessageBox::NoIcon);
  // The buttons of each kind, the first the default; their captions are the session's.
  struct Button {
    QMessageBox::StandardButton button;
    MessageBoxAnswer answer;
  };
  std::vector<Button> buttons = {{QMessageBox::Ok, MessageBoxAnswer::Ok}};
  if (request.buttons == MessageBoxButtons::OkCancel) buttons.push_back({QMessageBox::Cancel, MessageBoxAnswer::Cancel});
  if (request.buttons == MessageBoxButtons::OkStop) buttons.push_back({QMessageBox::Abort, MessageBoxAnswer::Stop});
  if (request.buttons == MessageBoxButtons::YesNo) {
    buttons = {{QMessageBox::Yes, MessageBoxAnswer::Yes}, {QMessageBox::No, MessageBoxAnswer::No}};
  }
  // setText() changes the caption but not the button's identity, so exec() still returns a
  // standard button value that the last line can compare.
  for (const Button& b : buttons) {
    box.addButton(b.button)->setText(QString::fromStdString(buttonCaption(b.answer)));
  }
  box.setDefaultButton(buttons.front().button);
  // Escape answers a math report with OK, as when OK was its only button: only 中止 stops.
  if (request.buttons == MessageBoxButtons::OkStop) box.setEscapeButton(QMessageBox::Ok);
  const int answer = box.exec();
  return answer == QMessageBox::Ok || answer == QMessageBox::Yes;
}

bool ScriptedMessageBoxes::present(const MessageBoxRequest& request) {
  shown_.push_back(request);
  // These kinds leave the queue untouched: with false queued, a warning() followed by a yesNo()
  // gives true for the first and false for the second.
  if (request.buttons == MessageBoxButtons::Ok || request.buttons == MessageBoxButtons::OkStop) return true;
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
    // applicationFilePath() needs an application object; without one the link that Linux keeps to
    // the running executable gives the path.
    path = QFileInfo(QStringLiteral("/proc/self/exe")).symLinkTarget();
  }
  return QFileInfo(path).fileName();
}

QString applicationTitleFor(const QString& programPath) {
  return QString::fromStdString(applicationTitleOf(QFileInfo(programPath).fileName().toStdString()));
}

QString applicationTitle() { return applicationTitleFor(programFileName()); }

}  // namespace npc
