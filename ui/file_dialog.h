#pragma once
// The program's file dialogs. The main window's two parameter-file dialogs have one file type
// "np(*.n_p)" matching *.n_p, the default extension .n_p, no title, folder or preset name. The
// dialogs that save results (CSV, chart pictures) have their own types, a preset name, and
// start in the folder last used by any of them during the session. Tests answer them with a
// script.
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

  // Settings of the dialogs of our own; the parameter-file dialogs keep the defaults.
  QString title;                        // empty: the platform's title
  QString filter = kFilter;             // types separated by ";;", e.g. "CSV(*.csv)"
  QString defaultSuffix = kDefaultSuffix;  // follows the type the user picks
  QString presetName;                   // the file name offered at first
  // When set, the dialog opens in this folder (if it names one) and a confirmed name stores its
  // folder here, so that dialogs sharing it remember the last folder used.
  QString* sharedFolder = nullptr;

  // The folder the dialog opens in next; empty for the platform's choice.
  QString startFolder() const { return sharedFolder ? *sharedFolder : QString(); }

 private:
  Kind kind_;
};

// The suffix of the first pattern of a filter entry: "PNG画像(*.png)" gives "png".
QString suffixOfFilter(const QString& filterEntry);

}  // namespace npc
