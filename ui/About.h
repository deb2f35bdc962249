#pragma once
// The version dialog: the program's picture, title and version, a short notice, the release
// date and the authors. It has no handlers of its own; OK ends it with result 1.
#include "ui/modal_placement.h"

class QFrame;
class QLabel;
class QPushButton;

class TAboutBox : public npc::OkOnlyDialog {
  Q_OBJECT

 public:
  explicit TAboutBox(QWidget* parent = nullptr);
  ~TAboutBox() override;

  QFrame* Panel1;         // the bevelled panel holding the next six
  QLabel* ProgramIcon;    // the 48 x 51 picture stretched to 65 x 57
  QLabel* ProductName;    // "ミルトア"
  QLabel* Version;        // "バージョン1.0"
  QLabel* Notice;
  QLabel* Label1;         // release date
  QLabel* Comments;       // authors, wrapped within 105 pixels
  QPushButton* OKButton;  // default button, result 1
};

// Created once at start-up, after the main window; shown with npc::showModalCentredFirstTime.
extern TAboutBox* AboutBox;
