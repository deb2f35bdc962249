/*
 * Asks for a width and a height with two spin boxes in a modal dialog, or passes the question to a
 * script when one is set. The dialog lives on the stack and owns its widgets, so the values are
 * read before ask() returns.
 */
#include "ui/picture_size_dialog.h"

#include <QCoreApplication>
#include <QDialog>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QPushButton>
#include <QSpinBox>

#include <algorithm>

#include "session/messages.h"

namespace npc {

namespace {

QSpinBox* sideBox(QWidget* parent, int pixels) {
  auto* box = new QSpinBox(parent);
  box->setRange(PictureSizeDialog::kSmallestSide, PictureSizeDialog::kLargestSide);
  // The range is set first because a new spin box stops at 99 and would cut a larger value. An
  // offered side of 50 becomes 100, and 9000 becomes 8000.
  box->setValue(std::clamp(pixels, PictureSizeDialog::kSmallestSide, PictureSizeDialog::kLargestSide));
  box->setSuffix(QStringLiteral(" px"));
  return box;
}

}  // namespace

std::optional<QSize> PictureSizeDialog::ask(QWidget* parent, QSize offered) const {
  // A scripted size is returned as it is, without being brought within the limits.
  if (scriptedAnswer) return scriptedAnswer(offered);
  QDialog dialog(parent);
  dialog.setObjectName("PictureSizeDialog");
  dialog.setWindowTitle(QCoreApplication::translate("PictureSizeDialog", "画像の大きさ"));
  auto* form = new QFormLayout(&dialog);
  QSpinBox* width = sideBox(&dialog, offered.width());
  QSpinBox* height = sideBox(&dialog, offered.height());
  form->addRow(QCoreApplication::translate("PictureSizeDialog", "幅:"), width);
  form->addRow(QCoreApplication::translate("PictureSizeDialog", "高さ:"), height);
  auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, &dialog);
  buttons->button(QDialogButtonBox::Ok)->setText(QString::fromStdString(buttonCaption(MessageBoxAnswer::Ok)));
  buttons->button(QDialogButtonBox::Cancel)->setText(QString::fromStdString(buttonCaption(MessageBoxAnswer::Cancel)));
  QObject::connect(buttons, &QDialogButtonBox::accepted, &dialog, &QDialog::accept);
  QObject::connect(buttons, &QDialogButtonBox::rejected, &dialog, &QDialog::reject);
  form->addRow(buttons);
  // Esc and the close box reject the dialog too, so they count as Cancel.
  if (dialog.exec() != QDialog::Accepted) return std::nullopt;
  return QSize(width->value(), height->value());
}

}  // namespace npc
