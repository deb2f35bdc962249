#pragma once
// 測定データを開く…'s second question, after the file's name: what the file's two columns hold
// (T or 1000/T, and the measured quantity with its unit), with the file's first lines shown so
// that the user sees what is being read. Tests answer it with a script.
#include <QString>

#include <functional>
#include <optional>

#include "params/measured_data.h"

class QWidget;

namespace npc {

struct MeasuredDataChoice {
  MeasuredQuantity quantity = MeasuredQuantity::Electrons;
  MeasuredAxis axis = MeasuredAxis::Temperature;
};

class MeasuredDataDialog {
 public:
  // Shows the modal dialog for the file at `path`, starting from `offered`; the choice confirmed,
  // or nothing after Cancel.
  std::optional<MeasuredDataChoice> ask(QWidget* parent, const QString& path, MeasuredDataChoice offered) const;

  // When set, answers instead of showing the dialog: a choice, or nothing for Cancel.
  std::function<std::optional<MeasuredDataChoice>(const QString& path)> scriptedAnswer;

  // The file's first lines as the dialog shows them (at most `lines`, each cut at 120
  // characters); empty when it cannot be read.
  static QString previewOf(const QString& path, int lines = 8);
};

}  // namespace npc
