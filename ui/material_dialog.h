#pragma once
// ユーザー定義…: the six parameters of a material of the user's own and its seven transport
// parameters, each in a box, checked by the session when OK is pressed; the dialog stays open on
// a refusal, and Cancel changes nothing.
#include <QDialog>

#include <array>
#include <functional>

#include "session/model_choices.h"
#include "session/transport_choices.h"

class QLineEdit;

namespace npc {

class MaterialDialog : public QDialog {
  Q_OBJECT

 public:
  explicit MaterialDialog(QWidget* parent = nullptr);

  // The texts the boxes start with: the band parameters', and the transport parameters'
  // (startingTransport's, transport_choices.h).
  void setTexts(const MaterialTexts& texts);
  MaterialTexts texts() const;
  void setTransportTexts(const TransportTexts& texts);
  TransportTexts transportTexts() const;
  // Asked with the texts when OK is pressed: true closes the dialog (accepted).
  std::function<bool(const MaterialTexts&, const TransportTexts&)> accepts;

  std::array<QLineEdit*, kMaterialParameterCount> boxes{};
  std::array<QLineEdit*, kTransportParameterCount> transportBoxes{};

  void accept() override;
};

}  // namespace npc
