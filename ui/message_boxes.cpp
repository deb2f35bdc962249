#include "ui/message_boxes.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QMessageBox>
#include <QPushButton>

namespace npc {

namespace {
const std::string kConsentCaption = "お知らせ";
}

bool MessageBoxes::consent(const std::string& text) {
  return show({MessageBoxKind::Consent, kConsentCaption, text, MessageBoxButtons::OkCancel, MessageBoxIcon::None});
}

void MessageBoxes::inform(const std::string& text) {
  show({MessageBoxKind::Inform, applicationTitle().toStdString(), text, MessageBoxButtons::Ok,
           MessageBoxIcon::None});
}

bool MessageBoxes::yesNo(const std::string& text, const std::string& caption) {
  return show({MessageBoxKind::YesNo, caption, text, MessageBoxButtons::YesNo, MessageBoxIcon::None});
}

void MessageBoxes::warning(const std::string& text, const std::string& caption) {
  show({MessageBoxKind::Warning, caption, text, MessageBoxButtons::Ok, MessageBoxIcon::None});
}

void MessageBoxes::errorBox(const std::string& message) {
  show({MessageBoxKind::Error, applicationTitle().toStdString(), errorBoxText(message), MessageBoxButtons::Ok,
           MessageBoxIcon::Error});
}

void MessageBoxes::mathReport(const std::string& text) {
  show({MessageBoxKind::MathReport, programFileName().toStdString(), text, MessageBoxButtons::Ok,
           MessageBoxIcon::Error});
}

bool MessageBoxes::show(MessageBoxRequest request) {
  request.caption = withVisibleControlCharacters(request.caption);
  request.text = withVisibleControlCharacters(request.text);
  return present(request);
}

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
  QString name = QFileInfo(programPath).fileName();
  const qsizetype dot = name.indexOf(QLatin1Char('.'));
  if (dot >= 0) name.truncate(dot);
  if (name.isEmpty()) return name;
  // The first character stays as it is (a surrogate pair counts as one).
  const qsizetype firstLength = name.at(0).isHighSurrogate() && name.size() > 1 ? 2 : 1;
  return name.left(firstLength) + name.mid(firstLength).toLower();
}

QString applicationTitle() { return applicationTitleFor(programFileName()); }

}  // namespace npc
