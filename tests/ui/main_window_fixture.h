#pragma once
// A main window with scripted message boxes, for the GUI tests.
#include <gtest/gtest.h>

#include <QApplication>
#include <QAction>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

#include <memory>

#include "ui/Unit1.h"

namespace npc::testing {

struct MainWindowTest : ::testing::Test {
  ScriptedMessageBoxes boxes;
  std::unique_ptr<TForm1> form = std::make_unique<TForm1>(boxes);

  void setBoxes(const std::vector<QString>& texts) {
    for (int i = 0; i < static_cast<int>(texts.size()); ++i) form->box(i + 1)->setText(texts[i]);
  }
  std::string cell(int col, int row) const { return form->StringGrid1->grid().cell(col, row); }
  // Three runs of other donor densities (1e14, 1e15, 1e17 cm^-3) held, then the starting one run.
  void runWithThreeHeldSets() {
    for (const char* nd : {"1e14", "1e15", "1e17"}) {
      form->Edit1->setText(nd);
      form->Button1->click();
      form->HoldResults->trigger();
    }
    form->Edit1->setText("1e16");
    form->Button1->click();
  }
  // The boxes shown so far, as "caption|text".
  std::vector<std::string> shown() const {
    std::vector<std::string> result;
    for (const auto& r : boxes.shown()) result.push_back(r.caption + "|" + r.text);
    return result;
  }
};

}  // namespace npc::testing
