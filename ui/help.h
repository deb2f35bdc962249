#pragma once
// The usage dialog: a short usage text in an editable memo and an OK button below it. It has no
// handlers of its own; OK ends it with result 1. Whatever the user types into the memo stays
// there while the program runs, since the dialog is only shown and hidden.
#include "ui/modal_placement.h"
#include <QString>

class QFrame;
class QPlainTextEdit;
class QPushButton;

class TPagesDlg : public npc::OkOnlyDialog {
  Q_OBJECT

 public:
  explicit TPagesDlg(QWidget* parent = nullptr);
  ~TPagesDlg() override;

  // The twelve lines the memo starts with, joined by "\n".
  static QString usageText();

  QFrame* Panel2;          // bottom strip, full width, 31 high, no bevel
  QPushButton* OKBtn;      // on Panel2; default button, result 1
  QPlainTextEdit* Memo1;   // the usage text, editable, word-wrapped, no scroll bars
};

// Created once at start-up, after the version dialog; shown with npc::showModalCentredFirstTime.
extern TPagesDlg* PagesDlg;
