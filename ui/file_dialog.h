#pragma once
// The main window's two file dialogs: one file type "np(*.n_p)" matching *.n_p, the default
// extension .n_p, no title, folder or preset name. Tests answer them with a script.
#include <QString>

#include <functional>
#include <optional>

class QWidget;

namespace npc {

class FileDialog {
 public:
  enum class Kind { Save, Open };
  explicit FileDialog(Kind kind) : kind_(kind) {}

  // The filter as the dialog lists it, and the default extension.
  static inline const QString kFilter = QStringLiteral("np(*.n_p)");
  static inline const QString kDefaultSuffix = QStringLiteral("n_p");

  // Shows the modal dialog. After a confirmation FileName holds the chosen path and the answer
  // is true; after a cancel FileName keeps its previous value and the answer is false.
  bool Execute(QWidget* parent);

  QString FileName;
  // When set, answers instead of showing the dialog: a path, or nothing for Cancel.
  std::function<std::optional<QString>()> scriptedAnswer;

 private:
  Kind kind_;
};

}  // namespace npc
