// What a measured data file's columns hold (measured_data_dialog.h).
#include "ui/measured_data_dialog.h"

#include <QButtonGroup>
#include <QComboBox>
#include <QCoreApplication>
#include <QDialog>
#include <QDialogButtonBox>
#include <QFile>
#include <QFileInfo>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include "session/messages.h"

namespace npc {

// A file that cannot be opened gives an empty string, so the dialog still appears, with a blank
// preview. Blank lines count towards the limit.
QString MeasuredDataDialog::previewOf(const QString& path, int lines) {
  QFile file(path);
  // Only a regular file is looked into: a FIFO would wait for a writer.
  if (!QFileInfo(path).isFile() || !file.open(QIODevice::ReadOnly)) return {};
  QStringList shown;
  while (shown.size() < lines && !file.atEnd()) {
    // The byte limit keeps a file without line breaks from being read whole. The rest of a longer
    // line becomes the next entry: 10000 bytes on one line fill three entries, of 4096, 4096 and
    // 1808 bytes before trimming.
    QString line = QString::fromUtf8(file.readLine(4096)).trimmed();
    if (line.size() > 120) line = line.left(120) + QStringLiteral("…");
    shown.push_back(line);
  }
  return shown.join('\n');
}

std::optional<MeasuredDataChoice> MeasuredDataDialog::ask(QWidget* parent, const QString& path,
                                                          MeasuredDataChoice offered) const {
  // A script answers before any widget is built, and the offered choice is not passed to it.
  if (scriptedAnswer) return scriptedAnswer(path);
  // The dialog lives on the stack and owns the widgets below, so their values have to be read
  // before this method returns.
  QDialog dialog(parent);
  dialog.setObjectName("MeasuredDataDialog");
  dialog.setWindowTitle(QCoreApplication::translate("MeasuredDataDialog", "測定データを開く"));
  auto* layout = new QVBoxLayout(&dialog);
  layout->addWidget(new QLabel(QCoreApplication::translate("MeasuredDataDialog", "ファイル: %1").arg(QFileInfo(path).fileName()), &dialog));
  auto* preview = new QPlainTextEdit(previewOf(path), &dialog);
  preview->setObjectName("MeasuredDataPreview");
  preview->setReadOnly(true);
  preview->setLineWrapMode(QPlainTextEdit::NoWrap);
  preview->setMinimumSize(360, 130);
  layout->addWidget(preview);

  auto* form = new QFormLayout;
  auto* axisRow = new QHBoxLayout;
  // Radio buttons with the same parent exclude each other, so checking one clears the other, and
  // asking temperature alone at the end settles the axis.
  auto* temperature = new QRadioButton(QStringLiteral("T [K]"), &dialog);
  auto* inverse = new QRadioButton(QStringLiteral("1000/T [1000K^-1]"), &dialog);
  temperature->setObjectName("MeasuredAxisTemperature");
  inverse->setObjectName("MeasuredAxisInverse");
  (offered.axis == MeasuredAxis::Temperature ? temperature : inverse)->setChecked(true);
  axisRow->addWidget(temperature);
  axisRow->addWidget(inverse);
  axisRow->addStretch();
  form->addRow(QCoreApplication::translate("MeasuredDataDialog", "1 列目:"), axisRow);
  auto* quantity = new QComboBox(&dialog);
  quantity->setObjectName("MeasuredQuantity");
  // Items are added in enum order from 0, so an item's index is its quantity's value: index 2 is
  // the quantity numbered 2. The preselection and the returned choice both rely on this, so
  // sorting or leaving out items would break them.
  for (int q = 0; q < kMeasuredQuantityCount; ++q) {
    quantity->addItem(QString::fromStdString(measuredQuantityLabel(static_cast<MeasuredQuantity>(q))));
  }
  quantity->setCurrentIndex(static_cast<int>(offered.quantity));
  form->addRow(QCoreApplication::translate("MeasuredDataDialog", "2 列目:"), quantity);
  layout->addLayout(form);

  auto* buttons = new QDialogButtonBox(&dialog);
  buttons->addButton(QString::fromStdString(buttonCaption(MessageBoxAnswer::Ok)), QDialogButtonBox::AcceptRole);
  buttons->addButton(QString::fromStdString(buttonCaption(MessageBoxAnswer::Cancel)), QDialogButtonBox::RejectRole);
  QObject::connect(buttons, &QDialogButtonBox::accepted, &dialog, &QDialog::accept);
  QObject::connect(buttons, &QDialogButtonBox::rejected, &dialog, &QDialog::reject);
  layout->addWidget(buttons);
  // Escape or closing the window counts as Cancel too. The widgets still hold their values after
  // exec, because accepting only hides the dialog.
  if (dialog.exec() != QDialog::Accepted) return std::nullopt;
  return MeasuredDataChoice{static_cast<MeasuredQuantity>(quantity->currentIndex()),
                            temperature->isChecked() ? MeasuredAxis::Temperature : MeasuredAxis::InverseTemperature};
}

}  // namespace npc
