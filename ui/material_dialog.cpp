/*
 * Builds a form of text boxes for a material's parameters and carries their texts in and out
 * without parsing them. The constructor creates the boxes, so texts can be set only after it; the
 * setters and getters then walk the same two arrays by index. OK leads to accept(), which passes
 * both groups of texts to the accepts callback and closes the dialog only if that returns true.
 * Cancel goes to reject() and never asks the callback.
 */
#include "ui/material_dialog.h"

#include <QDialogButtonBox>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "session/messages.h"

namespace npc {

MaterialDialog::MaterialDialog(QWidget* parent) : QDialog(parent) {
  setObjectName("MaterialDialog");
  setWindowTitle(tr("ユーザー定義の材料"));
  auto* layout = new QVBoxLayout(this);
  auto* intro = new QLabel(tr("Eg(T) = Eg0 − αT²/(T + β)、質量は電子の静止質量 m0 を単位とします。"), this);
  intro->setWordWrap(true);
  layout->addWidget(intro);
  auto* form = new QFormLayout;
  const MaterialTexts labels = materialParameterLabels();
  // One index ties label, box and text together, so all three must keep the same order. Object
  // names count from 1: boxes[0] is MaterialBox1.
  for (std::size_t i = 0; i < boxes.size(); ++i) {
    boxes[i] = new QLineEdit(this);
    boxes[i]->setObjectName(QStringLiteral("MaterialBox%1").arg(i + 1));
    form->addRow(QString::fromStdString(labels[i]), boxes[i]);
  }
  // The mobilities of the textbook model, in the same form so that the boxes line up: the
  // lattice term of each carrier, the conductivity masses and the permittivity that set
  // ionised-impurity scattering.
  auto* transportIntro = new QLabel(QStringLiteral("μL = μL300·(T/300)^−θ"), this);
  transportIntro->setObjectName("MaterialTransportIntro");
  form->addRow(transportIntro);
  const TransportTexts transportLabels = transportParameterLabels();
  for (std::size_t i = 0; i < transportBoxes.size(); ++i) {
    transportBoxes[i] = new QLineEdit(this);
    transportBoxes[i]->setObjectName(QStringLiteral("MaterialTransportBox%1").arg(i + 1));
    form->addRow(QString::fromStdString(transportLabels[i]), transportBoxes[i]);
  }
  layout->addLayout(form);
  auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
  // Only the captions change; the buttons keep their standard roles, which is what makes the box
  // emit accepted and rejected.
  buttons->button(QDialogButtonBox::Ok)->setText(QString::fromStdString(buttonCaption(MessageBoxAnswer::Ok)));
  buttons->button(QDialogButtonBox::Cancel)->setText(QString::fromStdString(buttonCaption(MessageBoxAnswer::Cancel)));
  connect(buttons, &QDialogButtonBox::accepted, this, &MaterialDialog::accept);
  connect(buttons, &QDialogButtonBox::rejected, this, &MaterialDialog::reject);
  layout->addWidget(buttons);
}

void MaterialDialog::setTexts(const MaterialTexts& texts) {
  for (std::size_t i = 0; i < boxes.size(); ++i) boxes[i]->setText(QString::fromStdString(texts[i]));
}

// Returned as typed, as UTF-8 and untrimmed; an empty box gives an empty string.
MaterialTexts MaterialDialog::texts() const {
  MaterialTexts texts;
  for (std::size_t i = 0; i < boxes.size(); ++i) texts[i] = boxes[i]->text().toStdString();
  return texts;
}

void MaterialDialog::setTransportTexts(const TransportTexts& texts) {
  for (std::size_t i = 0; i < transportBoxes.size(); ++i) transportBoxes[i]->setText(QString::fromStdString(texts[i]));
}

TransportTexts MaterialDialog::transportTexts() const {
  TransportTexts texts;
  for (std::size_t i = 0; i < transportBoxes.size(); ++i) texts[i] = transportBoxes[i]->text().toStdString();
  return texts;
}

// With no callback set, OK closes the dialog unchecked.
void MaterialDialog::accept() {
  // The message said why; the texts stay to be mended.
  if (accepts && !accepts(texts(), transportTexts())) return;
  // The base class must be named here: a plain accept() would call this override again without
  // end.
  QDialog::accept();
}

}  // namespace npc
