#pragma once
// ユーザー定義…: the six parameters of a material of the user's own, each in a box, checked by
// the session when OK is pressed; the dialog stays open on a refusal, and Cancel changes nothing.
#include <QDialog>

#include <array>
#include <functional>

#include "session/model_choices.h"

class QLineEdit;

namespace npc {

class MaterialDialog : public QDialog {
  Q_OBJECT

 public:
  explicit MaterialDialog(QWidget* parent = nullptr);

  // The texts the boxes start with.
  void setTexts(const MaterialTexts& texts);
  MaterialTexts texts() const;
  // Asked with the texts when OK is pressed: true closes the dialog (accepted).
  std::function<bool(const MaterialTexts&)> accepts;

  std::array<QLineEdit*, kMaterialParameterCount> boxes{};

  void accept() override;
};

}  // namespace npc
